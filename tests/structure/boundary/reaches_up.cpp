// Compiled with the level's include path: the builders above it are not on it.
#include "scenes/ui_builder.h"
