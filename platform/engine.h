#pragma once
// The engine as the game sees it: the one header game code includes for scenes, objects,
// components, routines, time, input, UI, audio, animation, rendering, the store and the app.
#include "platform/engine/animation.h"
#include "platform/engine/app.h"
#include "platform/engine/audio.h"
#include "platform/engine/datetime.h"
#include "platform/engine/event.h"
#include "platform/engine/input.h"
#include "platform/engine/math.h"
#include "platform/engine/random.h"
#include "platform/engine/object.h"
#include "platform/engine/render.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene.h"
#include "platform/engine/store.h"
#include "platform/engine/texture.h"
#include "platform/engine/time.h"
#include "platform/engine/ui.h"
