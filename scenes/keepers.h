#pragma once
// The objects that live for the whole run: the timekeeper and the sound manager with the game's
// clips. The start scene makes them; a scene started on its own (a test, a development run) makes
// them when they are missing, so its power meter and sounds work too.
namespace quiver {

void EnsureTimekeeperAndSound();

}  // namespace quiver
