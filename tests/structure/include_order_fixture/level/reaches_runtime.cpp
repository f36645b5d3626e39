// A level file that reaches past platform/: the include order check must name it.
#include "level/level_model.h"
#include "runtime/core/engine.h"
