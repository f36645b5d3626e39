// Compiled with a game library's include path: runtime/ is not on it.
#include "runtime/core/engine.h"
