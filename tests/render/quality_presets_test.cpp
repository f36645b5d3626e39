// The presets' settings reach the renderer: the 3D frame's size, anti-aliasing, shadows and their
// map, draw distance; a preset chosen while the game runs takes effect at the next frame.
#include <cmath>

#include "app/level_start.h"
#include "platform/quality.h"
#include "runtime/core/quality_state.h"
#include "scenes/scene_registry.h"
#include "scenes/showcase_scene.h"
#include "tests/render/window_fixture.h"

using namespace engine;

namespace {

class Presets : public testing_support::WindowTest {};

TEST_F(Presets, ReachTheRenderer) {
    harness->RegisterScene(quiver::kShowcaseBuildIndex, quiver::kShowcaseSceneName, [] { quiver::BuildShowcaseScene(); });
    ASSERT_TRUE(Open(640, 360));
    ASSERT_TRUE(harness->LoadScene(quiver::kShowcaseSceneName));
    for (QualityPreset p : {QualityPreset::Low, QualityPreset::Medium, QualityPreset::High, QualityPreset::Ultra, QualityPreset::Auto}) {
        SCOPED_TRACE(std::string(Quality::Name(p)));
        detail::SetQualityOverride(p);
        harness->Step(2);
        const QualitySettings q = Quality::For(p);
        const FrameStats s = window->lastFrameStats();
        EXPECT_EQ(s.sceneWidth, std::lround(640 * q.renderScale));
        EXPECT_EQ(s.sceneHeight, std::lround(360 * q.renderScale));
        EXPECT_EQ(s.msaaSamples > 1, q.antiAliasing == AntiAliasing::Multisample);
        EXPECT_EQ(s.edgeFilter, q.antiAliasing == AntiAliasing::EdgeFilter);
        // Only a preset with nothing for the post pass to do draws straight into the window.
        EXPECT_EQ(s.postPass, q.renderScale < 1 || q.antiAliasing != AntiAliasing::None);
        EXPECT_EQ(s.shadows, q.shadows);
        EXPECT_EQ(s.shadowMapSize, q.shadows ? q.shadowMapSize : 0);
        EXPECT_FLOAT_EQ(s.shadowDistance, q.shadows ? q.shadowDistance : 0.f);
        EXPECT_FLOAT_EQ(s.drawDistance, q.drawDistance);
        EXPECT_GT(s.drawCalls, 10);
        EXPECT_EQ(window->drawableSize(), (Vector2{640, 360}));  // the UI is always drawn at full size
    }
}

TEST_F(Presets, TheSettingsScreensChoiceShowsAtTheNextFrame) {
    harness->RegisterScene(quiver::kShowcaseBuildIndex, quiver::kShowcaseSceneName, [] { quiver::BuildShowcaseScene(); });
    ASSERT_TRUE(Open(640, 360));
    ASSERT_TRUE(harness->LoadScene(quiver::kShowcaseSceneName));
    harness->Step(2);
    EXPECT_TRUE(window->lastFrameStats().shadows);
    Quality::SetPreset(QualityPreset::Low);
    harness->Step();
    EXPECT_FALSE(window->lastFrameStats().shadows);
    EXPECT_EQ(window->lastFrameStats().sceneWidth, 320);
    EXPECT_EQ(PlayerSettings::GetString("quality"), "low");
}

}  // namespace

namespace {

// What a level builds on a preset, headless: bushes, trees and dust motes.
struct Built {
    size_t bushes = 0, trees = 0, motes = 0;
};
Built BuildLevel(QualityPreset preset) {
    testing_support::Harness h;
    h.app().memoryMB = 8192;
    for (auto& s : quiver::GameScenes()) h.RegisterScene(s.buildIndex, s.name, s.build);
    EXPECT_EQ(quiver::app::PrepareLevelStart(0, 1, Application::contentDirectory()), "");
    detail::SetQualityOverride(preset);
    EXPECT_TRUE(h.LoadScene(2));
    h.Step();
    Built b;
    for (MeshRenderer* r : FindObjectsOfType<MeshRenderer>()) {
        const GameObject* g = r->gameObject();
        if (g->name == "Bush") ++b.bushes;
        if (g->name == "pine" || g->name == "broadleaf") ++b.trees;
        if (g->name == "Mote") ++b.motes;
    }
    return b;
}

TEST(PresetScenery, LowThinsTheDecorationAndDropsTheDust) {
    const Built high = BuildLevel(QualityPreset::High), low = BuildLevel(QualityPreset::Low);
    EXPECT_GT(high.bushes, 0u);
    EXPECT_LT(low.bushes, high.bushes);
    EXPECT_GT(low.bushes, 0u);
    EXPECT_LE(low.trees, high.trees);
    EXPECT_GT(high.motes, 0u);
    EXPECT_EQ(low.motes, 0u);
}

}  // namespace
