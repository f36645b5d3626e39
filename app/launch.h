#pragma once
// The game as a player launches it, for --mode/--level and --consent: from the start scene with its
// service hub to the menu, through the consent dialog and the ad start-up, then into the level as
// the menu would start it (the menu's interstitial request included; no power is spent).
//
// --consent yes|no presses the consent dialog's button once it shows; without it a run waits at the
// dialog as a player's would. With the bot playing, a full-screen ad is closed once its countdown
// has run, as a player who sits it out would.
#include <optional>

namespace quiver::app {

struct LaunchOptions {
    std::optional<bool> consent;  // the answer to press
    std::optional<int> mode, level;  // go on from the menu into this level
    bool bot = false;  // the bot plays: closes full-screen ads after their countdown, takes the required bow
};

class PlayerLaunch {
public:
    explicit PlayerLaunch(LaunchOptions options) : o_(options) {}
    // Call before every frame.
    void BeforeFrame();
    // The level scene has been started from the menu (the bot may play).
    bool inLevel() const;

private:
    LaunchOptions o_;
    static constexpr double kTapsToALevelSeconds = 2;  // play, mode, a card, play
    bool answered_ = false, dialogSeen_ = false, levelStarted_ = false;
    double menuSince_ = -1;
};

}  // namespace quiver::app
