// A frame of the first bow level on High against its reference picture, with a tolerance that
// rounding and small driver differences stay within but a black frame, a missing shadow or a broken
// post filter do not. QUIVER_WRITE_REFERENCE=1 writes the reference anew (look at it first).
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/level_start.h"
#include "level/gameplay_script_handler.h"
#include "platform/quality.h"
#include "runtime/core/quality_state.h"
#include "scenes/scene_registry.h"
#include "tests/render/window_fixture.h"

using namespace engine;
using testing_support::Picture;

namespace {
namespace fs = std::filesystem;

constexpr int kWidth = 480, kHeight = 270;
constexpr int kBlocksX = 16, kBlocksY = 9;

// Largest difference of any block's mean colour (0..1, the largest channel), and the mean over all
// blocks: a block is 30x30 pixels, so edges that move by a pixel barely count.
struct Difference {
    float worst = 0, mean = 0;
};
Difference Compare(const Picture& a, const Picture& b) {
    Difference d;
    for (int by = 0; by < kBlocksY; ++by)
        for (int bx = 0; bx < kBlocksX; ++bx) {
            const float x0 = static_cast<float>(bx) / kBlocksX, x1 = static_cast<float>(bx + 1) / kBlocksX;
            const float y0 = static_cast<float>(by) / kBlocksY, y1 = static_cast<float>(by + 1) / kBlocksY;
            const Color ca = a.Mean(x0, y0, x1, y1), cb = b.Mean(x0, y0, x1, y1);
            const float e = std::max({std::abs(ca.r - cb.r), std::abs(ca.g - cb.g), std::abs(ca.b - cb.b)});
            d.worst = std::max(d.worst, e);
            d.mean += e / (kBlocksX * kBlocksY);
        }
    return d;
}

class LevelScreenshot : public testing_support::WindowTest {
protected:
    fs::path dir;
    void TearDown() override {
        if (!dir.empty()) fs::remove_all(dir);
        WindowTest::TearDown();
    }

    // The first bow level a second after the objective dialog was closed.
    Picture Shoot(const std::string& name, bool shadows) {
        Random::InitState(20261223);
        for (auto& s : quiver::GameScenes()) harness->RegisterScene(s.buildIndex, s.name, s.build);
        EXPECT_EQ(quiver::app::PrepareLevelStart(0, 0, Application::contentDirectory()), "");
        if (!Open(kWidth, kHeight)) return {};
        detail::SetQualityOverride(QualityPreset::High);
        window->SetShadowsEnabled(shadows);
        EXPECT_TRUE(harness->LoadScene(2));
        harness->StepSeconds(5.5);  // the loading panel goes after 5 s
        if (auto* gsh = quiver::Gameplay_Script_Handler::gsh.get()) gsh->Ok_dailoug_pressed();
        harness->Step(60);
        dir = fs::temp_directory_path() / ("quiver-level-shot-" + std::to_string(getpid()));
        fs::create_directories(dir);
        const fs::path file = dir / (name + ".png");
        EXPECT_TRUE(window->SaveScreenshot(file.string()));
        return testing_support::LoadPicture(file);
    }
};

const fs::path kReference = fs::path(QUIVER_RENDER_REFERENCE_DIR) / "bow-level-1-high.png";

TEST_F(LevelScreenshot, HighLooksLikeItsReference) {
    const Picture shot = Shoot("high", true);
    ASSERT_EQ(shot.width, kWidth);
    ASSERT_EQ(shot.height, kHeight);
    if (const char* write = std::getenv("QUIVER_WRITE_REFERENCE"); write && std::string(write) == "1") {
        ASSERT_TRUE(testing_support::SavePicture(kReference, shot));
        GTEST_SKIP() << "wrote " << kReference;
    }
    const Picture reference = testing_support::LoadPicture(kReference);
    ASSERT_EQ(reference.width, kWidth) << "no reference picture at " << kReference;
    const Difference d = Compare(shot, reference);
    EXPECT_LT(d.worst, 0.03f) << "mean " << d.mean;
    EXPECT_LT(d.mean, 0.006f) << "worst " << d.worst;
    std::printf("against the reference: worst block %.4f, mean %.4f\n", d.worst, d.mean);
    EXPECT_GT(shot.DistinctColours(), 400u);  // not flat: sky, forest, ground, the bow and the HUD
}

TEST_F(LevelScreenshot, AFrameWithoutShadowsIsToldApart) {
    // The tolerance above must not swallow the shadows: the same frame without them is out of it.
    const Picture unshadowed = Shoot("unshadowed", false);
    const Picture reference = testing_support::LoadPicture(kReference);
    ASSERT_EQ(reference.width, kWidth) << "no reference picture at " << kReference;
    ASSERT_EQ(unshadowed.width, kWidth);
    const Difference d = Compare(unshadowed, reference);
    EXPECT_GT(d.worst, 0.03f) << "mean " << d.mean;
    std::printf("without shadows against the reference: worst block %.4f, mean %.4f\n", d.worst, d.mean);
}

}  // namespace
