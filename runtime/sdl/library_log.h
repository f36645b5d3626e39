#pragma once
// SDL's and ALSA's own messages go to the engine log at debug level instead of the player's
// terminal: the log file keeps them, stderr shows them only with --verbose.
namespace engine {
void RouteLibraryLogs();  // once, before SDL starts a subsystem
}
