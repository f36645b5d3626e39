#pragma once
// What the menu stores of a mode's level cards before it loads a level, for a level that is
// started without the menu (from the command line, or the level scene loaded on its own).
#include <string>

#include "scenes/level_content.h"

namespace quiver {

// Copies the mode's level cards and chapter requirements into the store as the menu does at its
// start, and the experience of `level` as the menu stores it when it loads that level. The cards
// must match `levels` one to one. Returns the error of an unreadable card or chapter file or of
// cards that do not match (nothing is stored then), empty otherwise.
std::string CopyLevelCards(int mode, int level, const std::string& contentDir, const content::LevelSet& levels);

}  // namespace quiver
