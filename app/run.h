#pragma once
// Boots the game as the command line says and runs it to the end. Returns the exit code:
// 0 fine, 1 the game could not start, 2 a bad command line or script, 3 script commands failed.
#include "app/options.h"

namespace quiver::app {

int Run(const Options& options);

}  // namespace quiver::app
