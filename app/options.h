#pragma once
// The quiver executable's command line.
#include <optional>
#include <string>
#include <vector>

#include "platform/quality.h"

namespace quiver::app {

struct Options {
    bool help = false;
    bool headless = false;
    std::string dataDir;               // empty: $XDG_DATA_HOME/quiver
    std::optional<long long> frames;   // stop after this many frames
    std::optional<unsigned> seed;
    double fps = 60;                   // headless: frames per game second
    std::string script;                // automation script
    bool dumpUi = false;
    std::string screenshot;            // windowed: PNG of the last frame
    std::string scene;                 // start scene, by name or build index
    int width = 1280, height = 720;
    bool sizeGiven = false;  // --size: this run's window size (else the one the player left)
    bool fullscreen = false;  // this run only
    // Straight into a level: the mode and level index (0 is the first level) are stored first.
    std::optional<int> mode;
    std::optional<int> level;
    std::optional<bool> consent;  // --consent yes|no: answers an unanswered consent dialog
    bool autoplay = false;  // a bot plays the level and prints its result as one JSON line
    // The online duel: start in the menu, meet a player through the duel panel. The room server
    // "host:port" (empty: the player setting, else the loopback default).
    bool duel = false;
    std::string duelServer;
    std::string name;                // the duel name (stored as the player's name)
    bool rematch = false;            // the duel bot asks for one rematch
    std::vector<int> rolls;          // the duel bot's hit points in order (scripted runs)
    bool verbose = false;   // every log line on stderr, the libraries' own included
    bool check = false;     // with autoplay: the level must be sound and won with every star
    std::optional<engine::QualityPreset> quality;  // render preset for this run (none: the player's setting)
    bool stats = false;     // print frame statistics at the end
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line is fine
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace quiver::app
