// The runtime reaching into the game.
#include "store/constants.h"
