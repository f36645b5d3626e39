#pragma once
// A full-screen house ad covers the whole game while it is on screen: nothing under it can be
// pressed. The bots sit it out as a player does and tap its close button once its countdown has
// run.

namespace quiver::app {

// True while a full-screen ad is on screen. With `closeWhenWatched`, once the ad has run its
// countdown, taps its close button where a finger would land on it.
bool FullScreenAdShowing(bool closeWhenWatched);

}  // namespace quiver::app
