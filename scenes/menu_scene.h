#pragma once
// The menu scene (build index 1, "Main Menu Forest"): a 3D forest backdrop, the main menu, mode
// selection, level selection by chapter pages, the armory with its weapon display, the header
// counters, the power, required-weapon, daily-bonus, settings, exit and duel-entry dialogs, the
// feedback messages and the cash, gold, power and chapter-unlock effects. What varies per card,
// chapter, bow, arrow or day comes from the content directory; a content file that fails its checks
// is logged with its file and JSON path and the menu is built without that content.
#include <string>

namespace quiver {

inline constexpr int kMenuBuildIndex = 1;
inline constexpr const char* kMenuSceneName = "Main Menu Forest";

void BuildMenuScene();  // with the game's own content directory
void BuildMenuScene(const std::string& contentDirectory);

// The game's content directory.
std::string GameContentDirectory();

}  // namespace quiver
