// A big mesh (a terrain) is sent in chunks: only those the camera can see are drawn, all of them when
// it sees the whole mesh, and none that it sees is missing from the picture.
#include <unistd.h>

#include <filesystem>

#include "platform/engine.h"
#include "platform/engine/shapes.h"
#include "platform/quality.h"
#include "runtime/core/quality_state.h"
#include "tests/render/window_fixture.h"

using namespace engine;

namespace {
namespace fs = std::filesystem;

class MeshChunks : public testing_support::WindowTest {};

TEST_F(MeshChunks, OnlyWhatTheCameraSeesIsDrawn) {
    constexpr int kTerrainTriangles = 80 * 80 * 2;
    GameObject* eye = nullptr;
    int propTriangles = 0;
    harness->RegisterScene(5, "terrain", [&] {
        eye = GameObject::Create("Camera");
        eye->tag = "MainCamera";
        auto* camera = eye->AddComponent<Camera>();
        camera->fieldOfView = 90;
        camera->clearFlags = Camera::Clear::SolidColor;
        camera->backgroundColor = {1, 0, 1, 1};  // whatever the terrain leaves uncovered shows magenta
        Shapes::TerrainOptions t;
        t.size = {200, 200};
        t.resolution = 80;
        auto material = std::make_shared<Material>();
        GameObject* ground = GameObject::Create("Terrain");
        ground->transform().localPosition = {30, 0, 0};  // off the origin and turned: chunks follow the object
        ground->transform().localRotation = Quaternion::Euler(0, 35, 0);
        auto* r = ground->AddComponent<MeshRenderer>();
        r->mesh = Shapes::Share(Shapes::Terrain(t));
        r->material = material;
        // Small props made after the terrain are drawn before it: the terrain's place among the
        // instances differs from its place among the renderers.
        const auto box = Shapes::Share(Shapes::Box({0.2f, 0.2f, 0.2f}, {0.7f, 0.5f, 0.3f}));
        for (int i = 0; i < 3; ++i) {
            GameObject* g = GameObject::Create("Pebble");
            g->transform().localPosition = {30.f + static_cast<float>(i), 0.1f, 60};
            auto* pr = g->AddComponent<MeshRenderer>();
            pr->mesh = box;
            pr->material = material;
            propTriangles += static_cast<int>(box->indices.size() / 3);
        }
    });
    ASSERT_TRUE(Open(320, 180));
    detail::SetQualityOverride(QualityPreset::High);
    ASSERT_TRUE(harness->LoadScene(5));
    const fs::path shot = fs::temp_directory_path() / ("quiver-chunks-" + std::to_string(getpid()) + ".png");

    const struct {
        const char* view;
        Vector3 at;
        Vector3 euler;
        float most;  // of the terrain's triangles drawn
    } cases[] = {
        {"standing in the middle, looking north", {30, 2, 0}, {25, 0, 0}, 0.5f},
        {"standing in the middle, looking south-west", {30, 2, 0}, {25, 225, 0}, 0.5f},
        {"high above, looking down", {30, 180, 0}, {90, 0, 0}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.view);
        eye->transform().localPosition = c.at;
        eye->transform().localRotation = Quaternion::Euler(c.euler.x, c.euler.y, c.euler.z);
        harness->Step();
        const int drawn = window->lastFrameStats().triangles - propTriangles;
        if (c.most == 1) {
            EXPECT_EQ(drawn, kTerrainTriangles);
            continue;
        }
        EXPECT_GT(drawn, kTerrainTriangles / 20);
        EXPECT_LT(drawn, static_cast<int>(kTerrainTriangles * c.most));
        // Below the horizon (a quarter of the way down) the picture is all terrain, up to its far edge.
        ASSERT_TRUE(window->SaveScreenshot(shot.string()));
        const testing_support::Picture picture = testing_support::LoadPicture(shot);
        ASSERT_EQ(picture.width, 320);
        for (int bx = 0; bx < 8; ++bx)
            for (int by = 0; by < 6; ++by) {
                const float x0 = static_cast<float>(bx) / 8, y0 = 0.34f + static_cast<float>(by) * 0.11f;
                const Color mean = picture.Mean(x0, y0, x0 + 1.f / 8, y0 + 0.11f);
                EXPECT_LT(mean.b, 0.3f) << "block " << bx << ", " << by << " shows the background";
            }
    }
    fs::remove(shot);
}

// Far pieces of hilly ground come from its half-resolution stand-in: fewer triangles, and where
// the two resolutions meet the skirts leave no gap for the background to show through.
TEST_F(MeshChunks, DistantGroundStandsInForFarPiecesWithoutGaps) {
    MeshRenderer* ground = nullptr;
    std::shared_ptr<const Mesh> distant;
    harness->RegisterScene(6, "hills", [&] {
        GameObject* eye = GameObject::Create("Camera");
        eye->tag = "MainCamera";
        eye->transform().localPosition = {0, 6, -90};
        eye->transform().localRotation = Quaternion::Euler(12, 0, 0);
        auto* camera = eye->AddComponent<Camera>();
        camera->clearFlags = Camera::Clear::SolidColor;
        camera->backgroundColor = {1, 0, 1, 1};
        Shapes::TerrainOptions t;
        t.size = {200, 200};
        t.resolution = 80;
        t.chunkCells = 8;
        t.height = Shapes::RollingHills(8, 40, 3);
        distant = Shapes::Share(Shapes::DistantTerrain(t));
        ground = GameObject::Create("Terrain")->AddComponent<MeshRenderer>();
        ground->mesh = Shapes::Share(Shapes::Terrain(t));
        ground->material = std::make_shared<Material>();
        ground->distantFrom = 25;
    });
    ASSERT_TRUE(Open(320, 180));
    detail::SetQualityOverride(QualityPreset::High);
    ASSERT_TRUE(harness->LoadScene(6));
    ASSERT_EQ(ground->mesh->subMeshes.size(), 100u);
    ASSERT_EQ(distant->subMeshes.size(), 100u);
    harness->Step();
    const int whole = window->lastFrameStats().triangles;
    ground->distantMesh = distant;
    harness->Step();
    const int mixed = window->lastFrameStats().triangles;
    EXPECT_LT(mixed, whole * 2 / 3);
    EXPECT_GT(mixed, whole / 10);

    const fs::path shot = fs::temp_directory_path() / ("quiver-distant-" + std::to_string(getpid()) + ".png");
    ASSERT_TRUE(window->SaveScreenshot(shot.string()));
    const testing_support::Picture picture = testing_support::LoadPicture(shot);
    fs::remove(shot);
    ASSERT_EQ(picture.width, 320);
    // Below the far hills' crest the picture is all ground: not one background pixel.
    int background = 0;
    for (int y = picture.height / 2; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const uint8_t* px = &picture.rgb[static_cast<size_t>(y * picture.width + x) * 3];
            if (px[0] > 200 && px[1] < 60 && px[2] > 200) ++background;
        }
    EXPECT_EQ(background, 0);
}

}  // namespace
