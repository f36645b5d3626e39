// The screens in a real window at the smallest desktop size and at 21:9: each one drawn and
// checked box by box at the window's own size. QUIVER_UI_SHOTS=DIR keeps the pictures to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "runtime/sdl/windowed_runtime.h"
#include "tests/support/x_server.h"
#include "tests/ui/layout_check.h"
#include "tests/ui/screens.h"

namespace {

namespace fs = std::filesystem;
using namespace ui_tests;

// Any character that is not a letter or digit becomes a dash, so a screen name cannot add a folder
// to the path: "bow x" at 800 by 600 gives "bow-x-800x600.png". Names that differ only in
// punctuation get the same file name.
std::string FileName(const std::string& screen, int width, int height) {
    std::string n;
    for (char c : screen) n += std::isalnum(static_cast<unsigned char>(c)) ? c : '-';
    return n + "-" + std::to_string(width) + "x" + std::to_string(height) + ".png";
}

// The skip and ASSERT macros return from this function, so either one ends the loop and leaves the
// later screens unchecked.
void ShootEveryScreen(int width, int height) {
    if (!testing_support::XServer::Get().available()) GTEST_SKIP() << testing_support::XServer::Get().skipReason();
    const char* keep = std::getenv("QUIVER_UI_SHOTS");
    // An empty variable counts as unset. The process id in the fallback folder keeps runs at the
    // same time apart, and that folder alone is deleted at the end.
    const fs::path dir = keep && *keep ? fs::path(keep) : fs::temp_directory_path() / ("quiver-ui-shots-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::vector<Screen> screens = MenuScreens();
    for (const Screen& s : LevelScreens())
        if (s.name.starts_with("bow ")) screens.push_back(s);  // the gun's screens are laid out alike
    for (const Screen& s : DuelScreens()) screens.push_back(s);
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.name);
        testing_support::Harness h;
        h.app().memoryMB = 8192;
        RegisterGameScenes(h);
        screen.open(h);
        engine::WindowOptions options;
        options.width = width;
        options.height = height;
        options.vsync = false;
        std::string error;
        auto window = engine::WindowedRuntime::Create(h.engine(), options, error);
        ASSERT_TRUE(window) << error;
        h.Step(2);
        const engine::Vector2 size = h.engine().screenSize();
        // Comparing floats exactly works here because whole numbers of this size have an exact
        // float form.
        if (size.x != static_cast<float>(width) || size.y != static_cast<float>(height))
            GTEST_SKIP() << "the display holds no " << width << "x" << height << " window (got " << size.x << "x" << size.y << ")";
        // The banner is 100 units high in a 1920x1080 layout and scales by the tighter axis:
        // 800x600 gives 100 * 0.417, about 42 pixels, and 2560x1080 gives 100.
        const float banner = screen.topBanner ? 100 * std::min(size.x / 1920, size.y / 1080) : 0;
        // These failures do not stop the test, so one run lists all the faults found and still
        // saves the picture.
        for (const LayoutFault& f : CheckLayout(size, banner)) ADD_FAILURE() << f.path << ": " << f.what << " " << f.detail;
        const fs::path file = dir / FileName(screen.name, width, height);
        ASSERT_TRUE(window->SaveScreenshot(file.string()));
        const testing_support::Picture shot = testing_support::LoadPicture(file);
        EXPECT_EQ(shot.width, width);
        EXPECT_GT(shot.DistinctColours(), 50u) << "the screen was drawn";
    }
    if (!(keep && *keep)) fs::remove_all(dir);
}

TEST(WindowScreens, EveryScreenAt800x600) { ShootEveryScreen(800, 600); }
TEST(WindowScreens, EveryScreenAt2560x1080) { ShootEveryScreen(2560, 1080); }

}  // namespace
