#pragma once
// How long the level check lets the bot play a level: as long as the level's own time allows, so
// a level the bot cannot win fails in seconds rather than after the general limit.
#include <optional>
#include <string>
#include <vector>

namespace quiver::app {

struct StarObjective {
    int category = 0, amount = 0;
};

struct CheckTimeLimit {
    double seconds = 0;  // of the level's game time, from the start of the level scene
    std::string why;     // "within the 90 s its time objective allows"
};

// The shortest of: a time objective's seconds (the third star is gone after them; the level
// measures them until its complete dialog opens), the level's countdown with a margin for the
// panels before it starts (its end fails the level by itself), and the longest time any level's
// objective asks.
CheckTimeLimit LevelsOwnTime(const std::vector<StarObjective>& objectives, std::optional<double> countdownSeconds);

}  // namespace quiver::app
