// A display set far from the main camera (the armory's weapons stand a kilometre away) is drawn
// by the second camera that looks at it: the draw distance counts from every camera.
#include <filesystem>

#include "platform/engine.h"
#include "platform/engine/shapes.h"
#include "tests/render/window_fixture.h"

using namespace engine;

namespace {

class FarDisplay : public testing_support::WindowTest {};

// The main camera stays at the origin and sees 400 m, while the box stands about 1414 m away at
// (1000, 0, 1000). Only the display's own camera has it in range, so a draw distance measured from
// the main camera alone would leave the box out of the picture.
TEST_F(FarDisplay, IsDrawnByTheCameraThatLooksAtIt) {
    GameObject* box = nullptr;
    harness->RegisterScene(5, "far display", [&] {
        GameObject* eye = GameObject::Create("Main Camera");
        eye->tag = "MainCamera";
        eye->AddComponent<Camera>()->farClipPlane = 400;
        GameObject* sun = GameObject::Create("Sun");
        sun->transform().localRotation = Quaternion::Euler(50, 30, 0);
        sun->AddComponent<Light>();

        GameObject* display = GameObject::Create("Display");
        display->transform().localPosition = {1000, 0, 1000};
        GameObject* near = GameObject::Create("DisplayCamera", display);
        // Relative to the display, so the camera stands 3 m in front of the box, well inside its
        // own 20 m range.
        near->transform().localPosition = {0, 0, -3};
        auto* cam = near->AddComponent<Camera>();
        cam->depth = 1;
        cam->clearFlags = Camera::Clear::Depth;
        cam->farClipPlane = 20;
        box = GameObject::Create("Box", display);
        auto* r = box->AddComponent<MeshRenderer>();
        r->mesh = Shapes::Share(Shapes::Box({1.5f, 1.5f, 1.5f}, {0.9f, 0.1f, 0.1f}));
        r->material = std::make_shared<Material>();
        // Unlit keeps the box's red of 0.9 and green of 0.1 independent of the sun, so the colour
        // limits below can be fixed numbers.
        r->material->shading = Material::Shading::Unlit;
    });
    ASSERT_TRUE(Open(320, 180));
    ASSERT_TRUE(harness->LoadScene(5));
    harness->Step(2);

    // The process id keeps test runs at the same time from writing to one file.
    const auto file = std::filesystem::temp_directory_path() / ("quiver-far-display-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(window->SaveScreenshot(file.string()));
    const testing_support::Picture shot = testing_support::LoadPicture(file);
    std::filesystem::remove(file);
    const Color centre = shot.Mean(0.45f, 0.45f, 0.55f, 0.55f);
    EXPECT_GT(centre.r, 0.6f) << "the display's red box fills the middle of the picture";
    EXPECT_LT(centre.g, 0.3f);
}

}  // namespace
