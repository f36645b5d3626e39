// Compiled with the level's include path: platform/ and the folders below the level are on it.
#include "aiming/level_link.h"
#include "level/level_model.h"
#include "platform/engine.h"
#include "services/sound_manager.h"
#include "store/constants.h"
