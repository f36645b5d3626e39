// The real window under X (Xvfb started here when there is no display): the showcase scene renders,
// and the screenshot shows sky above ground, by day and by night.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "runtime/sdl/windowed_runtime.h"
#include "scenes/showcase_scene.h"
#include "tests/support/harness.h"

using namespace engine;

namespace {
namespace fs = std::filesystem;

// An X server for the whole suite: the one in $DISPLAY, or a private Xvfb.
class XServer {
public:
    static XServer& Get() {
        static XServer server;
        return server;
    }
    bool available() const { return !skipReason_.empty() ? false : true; }
    const std::string& skipReason() const { return skipReason_; }

    ~XServer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);  // Xvfb takes a while to go; wait so the display is free again
        }
    }

private:
    XServer() {
        if (const char* d = std::getenv("DISPLAY"); d && *d) return;
        std::string xvfb;
        for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"})
            if (access((std::string(dir) + "/Xvfb").c_str(), X_OK) == 0) xvfb = std::string(dir) + "/Xvfb";
        if (xvfb.empty()) {
            skipReason_ = "no display and no Xvfb (install xvfb to run the screenshot tests)";
            return;
        }
        int fds[2];
        if (pipe(fds) != 0) {
            skipReason_ = "cannot create a pipe for Xvfb";
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execl(xvfb.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // Xvfb writes the display number it took once it is ready.
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (number.empty()) {
            skipReason_ = "Xvfb did not start";
            return;
        }
        setenv("DISPLAY", (":" + number).c_str(), 1);
    }

    pid_t pid_ = -1;
    std::string skipReason_;
};

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;

    // Mean colour (0..1) of a region given in fractions of the picture, y down.
    Color Mean(float x0, float y0, float x1, float y1) const {
        double r = 0, g = 0, b = 0;
        int n = 0;
        for (int y = static_cast<int>(y0 * static_cast<float>(height)); y < static_cast<int>(y1 * static_cast<float>(height)); ++y)
            for (int x = static_cast<int>(x0 * static_cast<float>(width)); x < static_cast<int>(x1 * static_cast<float>(width)); ++x) {
                const uint8_t* p = &rgb[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3];
                r += p[0], g += p[1], b += p[2];
                ++n;
            }
        const double k = 1.0 / (255.0 * std::max(n, 1));
        return {static_cast<float>(r * k), static_cast<float>(g * k), static_cast<float>(b * k)};
    }
    size_t DistinctColours() const {
        std::set<uint32_t> seen;
        for (size_t i = 0; i + 2 < rgb.size(); i += 3) seen.insert(uint32_t(rgb[i] >> 3) << 10 | uint32_t(rgb[i + 1] >> 3) << 5 | (rgb[i + 2] >> 3));
        return seen.size();
    }
};

Picture Load(const fs::path& file) {
    Picture p;
    int channels = 0;
    unsigned char* data = stbi_load(file.c_str(), &p.width, &p.height, &channels, 3);
    if (data) {
        p.rgb.assign(data, data + static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 3);
        stbi_image_free(data);
    }
    return p;
}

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
    fs::path dir;
};

TEST_F(Screenshot, ShowcaseShowsSkyAboveGroundByDayAndNight) {
    testing_support::Harness h;
    h.RegisterScene(quiver::kShowcaseBuildIndex, quiver::kShowcaseSceneName, [] { quiver::BuildShowcaseScene(); });
    WindowOptions options;
    options.width = 640;
    options.height = 360;
    options.vsync = false;
    std::string error;
    auto window = WindowedRuntime::Create(h.engine(), options, error);
    ASSERT_TRUE(window) << error;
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

    const Picture day = Load(dir / "day.png"), night = Load(dir / "night.png");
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
