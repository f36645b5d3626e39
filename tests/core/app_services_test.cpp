/*
 * Covers the services the game asks of the system: opening addresses, reading the memory size,
 * vibration, keeping the screen awake and quitting. The first two tests call the helper functions
 * directly, and the last goes through the engine's static calls and reads the results back from
 * the harness's app().
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/engine.h"
#include "runtime/core/app_services.h"
#include "tests/support/harness.h"

using namespace engine;

namespace {

TEST(AppServices, OnlyWebAndStoreAddressesAreHandedToTheSystem) {
    const struct {
        const char* url;
        bool openable;
    } cases[] = {
        {"https://example.org/quiver", true},      {"http://example.org", true},
        {"market://details?id=quiver", true},       {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},             {"https://", false},
        {"https://example.org/\n--help", false},    {"-https://example.org", false},
    };
    for (auto& c : cases) EXPECT_EQ(IsOpenableAddress(c.url), c.openable) << c.url;
}

TEST(AppServices, SystemMemoryComesFromMeminfo) {
    const auto path = std::filesystem::temp_directory_path() / "quiver-meminfo-test";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is read.
    std::ofstream(path) << "MemTotal:        2662400 kB\nMemFree:         1000 kB\n";
    // 2662400 kB / 1024 = 2600 MB.
    EXPECT_EQ(ReadSystemMemoryMB(path.c_str()), 2600);
    std::filesystem::remove(path);
    EXPECT_EQ(ReadSystemMemoryMB("/nonexistent/meminfo"), 0);
    EXPECT_GT(ReadSystemMemoryMB(), 0) << "this machine's /proc/meminfo";
}

TEST(AppServices, TheGameReachesThemThroughTheEngine) {
    testing_support::Harness h;
    h.app().memoryMB = 2600;
    Application::OpenURL("https://example.org/store");
    Application::OpenURL("file:///etc/passwd");
    Handheld::Vibrate();
    Screen::SetKeepAwake(true);
    EXPECT_EQ(SystemInfo::systemMemorySize(), 2600);
    // Two addresses were asked for, but the file: one is dropped before it gets here.
    EXPECT_EQ(h.app().openedUrls, std::vector<std::string>{"https://example.org/store"});
    EXPECT_EQ(h.app().vibrations, 1);
    EXPECT_TRUE(h.app().keepAwake);
    EXPECT_EQ(Application::version(), "1.0");
    Application::Quit();
    EXPECT_TRUE(Application::quitRequested());
}

}  // namespace
