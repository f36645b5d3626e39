#pragma once
// The engine: owns the loaded objects, routines, input state and clocks, and runs the frame.
//
// Frame order (the game relies on it; keep it stable):
//   1. input       devices write the input state; BeginFrame latches this frame's readings
//   2. clocks      deltaTime = real delta (at most maximumDeltaTime) × timeScale; time, frame count
//   3. fixed steps FixedUpdate of started components, then each system's fixed step (physics and
//                  its contact hooks), as many fixed steps as the game time allows (at most 8)
//   4. Start       for components enabled since the last frame, before their first Update
//   5. Update
//   6. routines    every routine whose wait has ended resumes
//   7. models      animation players (game time) and audio sources (real time) advance
//   8. LateUpdate
//   9. render      each system draws (the UI and scene models)
//  10. destroys    objects and components destroyed this frame: OnDisable, OnDestroy, gone
//  11. scene load  a load asked for this frame: unload, then build the new scene
//  12. commit      the store commits every write of the frame
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/clock.h"
#include "platform/engine/datetime.h"
#include "platform/engine/math.h"
#include "platform/engine/scene.h"
#include "platform/engine/store.h"
#include "runtime/core/app_services.h"
#include "runtime/core/display.h"
#include "runtime/core/input_state.h"
#include "runtime/core/routines.h"
#include "runtime/core/settings_file.h"
#include "runtime/core/world.h"

namespace engine {

class VirtualWallClock;
class VideoBackend;

// A device or subsystem that takes part in the frame (window, renderer, audio, physics ...).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void PollInput(InputState&) {}
    virtual void FixedStep(float /*fixedDelta*/) {}
    virtual void Render() {}
    virtual void SceneUnloaded() {}  // the old scene's objects are gone
};

using SceneBuilder = std::function<void()>;

struct EngineConfig {
    FrameClock* frameClock = nullptr;  // required
    WallClock* wallClock = nullptr;    // required
    KeyValueStore* store = nullptr;    // required
    AppServices* app = nullptr;        // required
    VideoBackend* video = nullptr;     // optional: without one videos end at once
    SettingsFile* settings = nullptr;  // optional: without one the player's settings live in memory
    // Advanced with every frame's real delta (headless runs: calendar time moves with the frames).
    VirtualWallClock* advanceWithFrames = nullptr;
    std::string version = "";          // empty: the build's version string
    Vector2 screenSize{1920, 1080};
    // The screen of the stand-in display that serves Screen until a window takes its place.
    Resolution screenArea{1920, 1080};
    float maximumDeltaTime = 1.f / 3.f;
};

class Engine {
public:
    explicit Engine(EngineConfig config);
    ~Engine();  // destroys every object (OnDisable, OnDestroy) and commits the store
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    void RegisterScene(int buildIndex, std::string name, SceneBuilder builder);
    // Loads a scene at once, outside any frame (boot, tests).
    bool LoadSceneNow(int buildIndex);
    bool LoadSceneNow(std::string_view name);

    void Step();  // one frame
    void Pause();
    void Resume();
    void Quit();  // OnApplicationQuit, then commit
    bool quitRequested() const { return quitRequested_; }
    void RequestQuit() { quitRequested_ = true; }
    bool paused() const { return paused_; }

    void AddSystem(EngineSystem* s) { systems_.push_back(s); }
    void RemoveSystem(EngineSystem* s);

    World& world() { return world_; }
    InputState& input() { return input_; }
    RoutineScheduler& routines() { return routines_; }
    KeyValueStore& store() { return *config_.store; }
    AppServices& app() { return *config_.app; }
    const std::string& version() const { return config_.version; }
    Vector2 screenSize() const { return config_.screenSize; }
    void SetScreenSize(Vector2 s) { config_.screenSize = s; }
    // The window Screen speaks to: a stand-in holding the player's stored choice, until a window
    // sets itself here (and null again when it closes).
    Display& display() { return display_ ? *display_ : virtualDisplay_; }
    void SetDisplay(Display* d) { display_ = d; }

    Scene activeScene() const { return active_; }
    int sceneCount() const { return static_cast<int>(registered_.size()); }
    const std::vector<Scene>& scenes() const;
    // Asks for a load at the end of this frame; false when no such scene is registered.
    bool RequestLoad(int buildIndex, std::shared_ptr<AsyncOperation> op, bool async);
    int BuildIndexOf(std::string_view name) const;

private:
    void BuildScene(int buildIndex);

    EngineConfig config_;
    SettingsFile memorySettings_;
    VirtualDisplay virtualDisplay_;
    Display* display_ = nullptr;
    World world_;
    RoutineScheduler routines_;
    InputState input_;
    std::vector<EngineSystem*> systems_;
    struct Registered {
        Scene scene;
        SceneBuilder builder;
    };
    std::vector<Registered> registered_;
    mutable std::vector<Scene> scenes_;
    Scene active_;
    struct PendingLoad {
        int buildIndex = -1;
        std::shared_ptr<AsyncOperation> op;
        int framesToWait = 0;
    };
    std::vector<PendingLoad> pendingLoads_;
    double lastClock_ = 0, startClock_ = 0;
    double fixedAccumulator_ = 0;
    bool quitRequested_ = false, paused_ = false, quitDone_ = false;
};

}  // namespace engine
