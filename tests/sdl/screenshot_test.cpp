// The real window under X (Xvfb started here when there is no display): the showcase scene renders,
// and the screenshot shows sky above ground, by day and by night.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "runtime/sdl/windowed_runtime.h"
#include "scenes/showcase_scene.h"
#include "tests/support/harness.h"
#include "tests/support/x_server.h"

using namespace engine;
using testing_support::Picture;
using testing_support::XServer;

namespace {
namespace fs = std::filesystem;

class Screenshot : public testing::Test {
protected:
    void SetUp() override {
        if (!XServer::Get().available()) GTEST_SKIP() << XServer::Get().skipReason();
        dir = fs::temp_directory_path() / ("quiver-shot-" + std::to_string(getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        if (!dir.empty()) fs::remove_all(dir);
    }
    // A 640x360 window on the harness's engine with the showcase scene registered; null (with the
    // reason in the test's log) when it cannot open.
    static std::unique_ptr<WindowedRuntime> OpenShowcase(testing_support::Harness& h) {
        h.RegisterScene(quiver::kShowcaseBuildIndex, quiver::kShowcaseSceneName, [] { quiver::BuildShowcaseScene(); });
        WindowOptions options;
        options.width = 640;
        options.height = 360;
        options.vsync = false;
        std::string error;
        auto window = WindowedRuntime::Create(h.engine(), options, error);
        EXPECT_TRUE(window) << error;
        return window;
    }
    fs::path dir;
};

TEST_F(Screenshot, ShowcaseShowsSkyAboveGroundByDayAndNight) {
    testing_support::Harness h;
    auto window = OpenShowcase(h);
    ASSERT_TRUE(window);
    EXPECT_EQ(h.engine().screenSize(), window->drawableSize());
    ASSERT_TRUE(h.LoadScene(quiver::kShowcaseSceneName));
    h.Step(4);
    EXPECT_GT(window->lastFrameStats().drawCalls, 10);
    EXPECT_TRUE(window->lastFrameStats().shadows);
    ASSERT_TRUE(window->SaveScreenshot((dir / "day.png").string()));

    // The sun / moon button switches to night.
    ASSERT_TRUE(h.Press("HUD/Actions/Day Night"));
    h.Step(2);
    ASSERT_TRUE(window->SaveScreenshot((dir / "night.png").string()));

    const Picture day = testing_support::LoadPicture(dir / "day.png"), night = testing_support::LoadPicture(dir / "night.png");
    ASSERT_EQ(day.width, static_cast<int>(window->drawableSize().x));
    ASSERT_EQ(day.height, static_cast<int>(window->drawableSize().y));
    EXPECT_GT(day.DistinctColours(), 300u);
    // Between the HUD's top row and the tree line: sky. Left of the middle, below the horizon: grass.
    const Color sky = day.Mean(0.35f, 0.16f, 0.65f, 0.22f);
    const Color grass = day.Mean(0.05f, 0.55f, 0.3f, 0.68f);
    EXPECT_GT(sky.b, sky.r + 0.15f) << "sky " << sky.r << " " << sky.g << " " << sky.b;
    EXPECT_GT(grass.g, grass.r) << "grass " << grass.r << " " << grass.g << " " << grass.b;
    EXPECT_GT(grass.g, grass.b);
    const Color nightSky = night.Mean(0.35f, 0.16f, 0.65f, 0.22f);
    EXPECT_LT(nightSky.r + nightSky.g + nightSky.b, (sky.r + sky.g + sky.b) / 3);
    EXPECT_GT(night.DistinctColours(), 100u);
}

TEST_F(Screenshot, AnOvercastSkyTakesTheFogColourOverhead) {
    testing_support::Harness h;
    auto window = OpenShowcase(h);
    ASSERT_TRUE(window);
    ASSERT_TRUE(h.LoadScene(quiver::kShowcaseSceneName));
    h.Step(2);
    RenderSettings::fog = true;
    RenderSettings::fogColor = {0.70f, 0.72f, 0.74f, 1};
    RenderSettings::skyHaze = 1;  // a foggy level's low cloud
    h.Step(2);
    ASSERT_TRUE(window->SaveScreenshot((dir / "overcast.png").string()));
    const Color sky = testing_support::LoadPicture(dir / "overcast.png").Mean(0.35f, 0.16f, 0.65f, 0.22f);
    EXPECT_LT(sky.b, sky.r + 0.08f) << "no blue above the fog: " << sky.r << " " << sky.g << " " << sky.b;
    EXPECT_NEAR(sky.r, 0.70f * 1.06f, 0.08f);
}

TEST(WindowWithoutDisplay, FailsWithOneLineSuggestingHeadless) {
    testing_support::Harness h;
    const std::string saved = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("DISPLAY", ":9999", 1);  // nobody serves it
    std::string error;
    auto window = WindowedRuntime::Create(h.engine(), {}, error);
    unsetenv("SDL_VIDEODRIVER");
    if (saved.empty()) unsetenv("DISPLAY"); else setenv("DISPLAY", saved.c_str(), 1);
    EXPECT_FALSE(window);
    EXPECT_NE(error.find("--headless"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

}  // namespace
