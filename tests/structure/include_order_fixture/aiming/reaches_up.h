// Aiming that includes the level above it.
#include "level/level_model.h"
