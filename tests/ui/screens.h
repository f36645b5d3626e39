#pragma once
// Every screen a player meets, each as a way to bring it up on a freshly booted game: the menu's
// panels and dialogs, and the level's loading panel, HUD and dialogs in both modes.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/harness.h"

namespace ui_tests {

struct Screen {
    std::string name;
    std::function<void(testing_support::Harness&)> open;
    bool topBanner = false;  // the menu keeps a banner across the top of the screen, also in the level
};
inline void PrintTo(const Screen& s, std::ostream* os) { *os << s.name; }

// Registers the game's menu (1), level (2) and duel (3) scenes on the harness, with the link
// buttons' addresses set so that every button shows.
void RegisterGameScenes(testing_support::Harness& h);

const std::vector<Screen>& MenuScreens();
const std::vector<Screen>& LevelScreens();
// The duel scene with the player's HUD: waiting, the opponent's turn and the three results, with
// the longest names a player can type.
const std::vector<Screen>& DuelScreens();

}  // namespace ui_tests
