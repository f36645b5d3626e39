#pragma once
// The services the engine's static facades (PlayerPrefs, DateTime::Now, Time, Input ...) reach.
// The running Engine fills this in when it boots; tests of a single facade may set a field directly.
#include "platform/engine/datetime.h"
#include "platform/engine/store.h"

namespace engine {
class Engine;

namespace detail {
struct Context {
    Engine* engine = nullptr;
    KeyValueStore* store = nullptr;
    WallClock* wallClock = nullptr;
};
Context& context();
}  // namespace detail
}  // namespace engine
