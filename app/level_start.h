#pragma once
// Starting a level straight from the command line: what the menu would have stored first.
#include <optional>
#include <string>

namespace quiver::app {

// Stores the mode and the level index (as the level controller's debug preset does), and the
// mode's level cards and chapter requirements as the menu copies them at its start, so the level
// shows its mission, words its star objectives and pays its rewards. The power the menu would
// spend is left alone. With `requiredBow` the card's required bow is equipped, as a player who
// heeds the required-weapon dialog would. Returns the error of an unreadable card file or of cards
// that do not match the level files (the level then plays without its card data), empty otherwise.
std::string PrepareLevelStart(int mode, int level, const std::string& contentDir, bool requiredBow = false);

// The number of levels the mode offers (its level cards), or nothing with `error` set when the card
// file cannot be read.
std::optional<int> LevelCount(int mode, const std::string& contentDir, std::string& error);

}  // namespace quiver::app
