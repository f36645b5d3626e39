#pragma once
// The services the engine's static facades (PlayerPrefs, DateTime::Now, Time, Input, GameObject::Find
// ...) reach. The running Engine fills this in when it boots and clears it when it shuts down; a test
// of a single facade may set one field directly.
#include "platform/engine/datetime.h"
#include "platform/engine/store.h"

namespace engine {
class Engine;
class World;
class RoutineScheduler;
class InputState;
class AppServices;
class VideoBackend;
class SettingsFile;
class ControlsBackend;

namespace detail {

struct FrameTime {
    float deltaTime = 0, unscaledDeltaTime = 0, smoothDeltaTime = 0;
    double time = 0, unscaledTime = 0, realtime = 0, fixedTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;
    long long frameCount = 0;
    bool inFixedStep = false;
};

struct Context {
    Engine* engine = nullptr;
    World* world = nullptr;
    RoutineScheduler* routines = nullptr;
    InputState* input = nullptr;
    AppServices* app = nullptr;
    VideoBackend* video = nullptr;  // optional
    KeyValueStore* store = nullptr;
    SettingsFile* settings = nullptr;  // the player's settings (PlayerSettings)
    ControlsBackend* controls = nullptr;  // the devices' bindings (Controls), while they run
    WallClock* wallClock = nullptr;
    FrameTime time;
};
Context& context();

}  // namespace detail
}  // namespace engine
