// Every screen of the menu, the level and the duel, laid out at the sizes a desktop player has, from 800x600
// to 3840x2160 and from 4:3 to 21:9: nothing leaves the screen, no text overflows its box or its
// panel, no icon sits on a label.
#include <gtest/gtest.h>

#include <map>

#include "tests/ui/layout_check.h"
#include "tests/ui/screens.h"

namespace {

using namespace ui_tests;

const engine::Vector2 kScreens[] = {{800, 600}, {1024, 768}, {1280, 720}, {1920, 1080}, {2560, 1080}, {3840, 2160}};

class ScreenLayout : public testing::TestWithParam<Screen> {};

TEST_P(ScreenLayout, FitsEveryDesktopScreen) {
    testing_support::Harness h;
    RegisterGameScenes(h);
    GetParam().open(h);
    // Each fault once, at the first size that shows it, with the other sizes that share it.
    std::map<std::string, std::string> faults;
    for (engine::Vector2 size : kScreens) {
        h.engine().SetScreenSize(size);
        const std::string at = std::to_string(static_cast<int>(size.x)) + "x" + std::to_string(static_cast<int>(size.y));
        // The menu's smart banner: 50 points of two reference units, at the UI's scale.
        const float banner = GetParam().topBanner ? 100 * std::min(size.x / 1920, size.y / 1080) : 0;
        for (const LayoutFault& f : CheckLayout(size, banner)) {
            std::string& line = faults[f.path + ": " + f.what];
            line += line.empty() ? " at " + at + " " + f.detail + "; also at" : " " + at;
        }
    }
    for (const auto& [fault, where] : faults) ADD_FAILURE() << GetParam().name << ": " << fault << where;
}

std::string Name(const testing::TestParamInfo<Screen>& info) {
    std::string n;
    for (char c : info.param.name) n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return n;
}

INSTANTIATE_TEST_SUITE_P(Menu, ScreenLayout, testing::ValuesIn(MenuScreens()), Name);
INSTANTIATE_TEST_SUITE_P(Level, ScreenLayout, testing::ValuesIn(LevelScreens()), Name);
INSTANTIATE_TEST_SUITE_P(Duel, ScreenLayout, testing::ValuesIn(DuelScreens()), Name);

}  // namespace
