// The shadow map of still casters is kept between frames: drawn again when the sun turns or a caster
// moves, not when the camera turns or nothing happens; moving casters are drawn over it each frame.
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

struct Counts {
    int redraws = 0;
    int framesWithMovers = 0;
};

class ShadowCache : public testing_support::WindowTest {
protected:
    GameObject* sun = nullptr;
    GameObject* crate = nullptr;
    GameObject* eye = nullptr;

    void Build() {
        harness->RegisterScene(5, "shadows", [this] {
            eye = GameObject::Create("Camera");
            eye->tag = "MainCamera";
            eye->transform().localPosition = {0, 3, -12};
            eye->transform().localRotation = Quaternion::Euler(12, 0, 0);
            eye->AddComponent<Camera>();
            sun = GameObject::Create("Sun");
            sun->transform().localRotation = Quaternion::Euler(50, 30, 0);
            sun->AddComponent<Light>();
            auto material = std::make_shared<Material>();
            auto add = [&](const char* name, std::shared_ptr<const Mesh> mesh, Vector3 at) {
                GameObject* g = GameObject::Create(name);
                g->transform().localPosition = at;
                auto* r = g->AddComponent<MeshRenderer>();
                r->mesh = mesh;
                r->material = material;
                return g;
            };
            add("Ground", Shapes::Share(Shapes::Plane({60, 60}, {0.4f, 0.6f, 0.3f})), {});
            const auto box = Shapes::Share(Shapes::Box({1, 2, 1}, {0.7f, 0.5f, 0.3f}));
            add("Post A", box, {-3, 1, 0});
            add("Post B", box, {3, 1, 2});
            crate = add("Crate", box, {0, 1, 4});
        });
        ASSERT_TRUE(Open(320, 180));
        detail::SetQualityOverride(QualityPreset::High);
        ASSERT_TRUE(harness->LoadScene(5));
    }

    Counts Frames(int n, const std::function<void()>& each = {}) {
        Counts c;
        for (int i = 0; i < n; ++i) {
            if (each) each();
            harness->Step();
            const FrameStats s = window->lastFrameStats();
            EXPECT_TRUE(s.shadows);
            c.redraws += s.shadowCacheRedraws;
            c.framesWithMovers += s.movingCasters > 0 ? 1 : 0;
        }
        return c;
    }
};

TEST_F(ShadowCache, IsDrawnAgainOnlyWhenTheSunOrACasterMoves) {
    Build();
    Frames(45);  // new casters count as moving until they have stood still a while
    Counts still = Frames(20);
    EXPECT_EQ(still.redraws, 0);
    EXPECT_EQ(still.framesWithMovers, 0);

    // Turning the camera on the spot keeps the map.
    Counts turned = Frames(5, [&] { eye->transform().Rotate({0, 6, 0}); });
    EXPECT_EQ(turned.redraws, 0);

    // The sun turns once: one redraw.
    sun->transform().Rotate({0, 10, 0}, true);
    EXPECT_EQ(Frames(6).redraws, 1);

    // A caster moves for ten frames: it leaves the cache (one redraw) and is drawn over it meanwhile;
    // once it has stood still long enough it joins the cache again (one more).
    Counts moving = Frames(10, [&] { crate->transform().localPosition.x += 0.3f; });
    EXPECT_EQ(moving.redraws, 1);
    EXPECT_EQ(moving.framesWithMovers, 10);
    Counts settling = Frames(40);
    EXPECT_EQ(settling.redraws, 1);
    EXPECT_EQ(Frames(10).framesWithMovers, 0);
}

// Only what moving casters cover is copied back from the still map each frame: a caster that moves
// across the ground leaves no shadow where it passed.
TEST_F(ShadowCache, AMovingCasterLeavesNoShadowBehind) {
    Build();
    // Looking straight down: world x runs across the picture, 25.6 m either side of the middle.
    eye->transform().localPosition = {0, 25, 0};
    eye->transform().localRotation = Quaternion::Euler(90, 0, 0);
    crate->transform().localPosition = {12, 1, -6};
    Frames(45);
    const fs::path shot = fs::temp_directory_path() / ("quiver-shadow-trail-" + std::to_string(getpid()) + ".png");
    ASSERT_TRUE(window->SaveScreenshot(shot.string()));
    const testing_support::Picture before = testing_support::LoadPicture(shot);

    // Across the middle and on to the other side, moving every frame further than it is wide.
    const Counts crossing = Frames(8, [&] { crate->transform().localPosition.x -= 3; });
    EXPECT_EQ(crossing.framesWithMovers, 8);
    ASSERT_TRUE(window->SaveScreenshot(shot.string()));
    const testing_support::Picture after = testing_support::LoadPicture(shot);
    fs::remove(shot);
    ASSERT_EQ(before.width, 320);
    ASSERT_EQ(after.width, 320);
    // Where it passed (x within 7 m of the middle, between the posts' columns and its ends) the
    // ground looks as it did before.
    const Color was = before.Mean(0.36f, 0, 0.64f, 1), is = after.Mean(0.36f, 0, 0.64f, 1);
    EXPECT_NEAR(is.r, was.r, 0.002f);
    EXPECT_NEAR(is.g, was.g, 0.002f);
    // It did move: its end of the picture changed.
    const Color left = before.Mean(0.1f, 0, 0.3f, 1), leftNow = after.Mean(0.1f, 0, 0.3f, 1);
    EXPECT_GT(std::abs(leftNow.g - left.g) + std::abs(leftNow.r - left.r), 0.005f);
}

}  // namespace
