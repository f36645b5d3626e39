/*
 * Runs the game: the constructor publishes the engine's services in the global context, Step takes
 * one frame through a fixed order of phases, and the static facades at the end of the file reach
 * the context or the running engine. Scenes are registered as builder functions and built either
 * at once by LoadSceneNow or from a queue near the end of Step. The store is committed after each
 * frame, immediate load, pause, resume and quit. The context is shared by the process, so a second
 * engine is refused while one lives.
 */
#include "runtime/core/engine.h"

#include <algorithm>
#include <stdexcept>

#include "platform/engine/app.h"
#include "platform/engine/audio.h"
#include "platform/engine/render.h"
#include "platform/engine/time.h"
#include "runtime/core/clocks.h"
#include "runtime/core/context.h"
#include "runtime/core/quality_state.h"
#include "runtime/core/window_settings.h"

namespace engine {

Engine::Engine(EngineConfig config) : config_(std::move(config)), virtualDisplay_(config_.screenArea) {
    // Both checks come before the context is written, so a refused engine leaves a running one's
    // services untouched.
    if (!config_.frameClock || !config_.wallClock || !config_.store || !config_.app)
        throw std::invalid_argument("Engine needs a frame clock, a wall clock, a store and app services");
    auto& c = detail::context();
    if (c.engine) throw std::logic_error("only one engine runs at a time");
    if (config_.version.empty()) config_.version = QUIVER_VERSION_STRING;
    c.engine = this;
    c.world = &world_;
    c.routines = &routines_;
    c.input = &input_;
    c.app = config_.app;
    c.video = config_.video;
    c.store = config_.store;
    // Falling back to settings in memory means c.settings is never null while an engine runs.
    c.settings = config_.settings ? config_.settings : &memorySettings_;
    c.wallClock = config_.wallClock;
    // The facades' state outlives an engine. Resetting it here keeps a later engine in the same
    // process from starting with the last one's time scale, quality, pause or volume.
    c.time = {};
    RenderSettings::Reset();
    detail::ResetQuality();
    AudioListener::SetPause(false);
    AudioListener::SetVolume(1);
    // The first Step measures its delta from this reading. A VirtualFrameClock with its default
    // step returns 0 here if fresh, then 1/60 on the first frame.
    lastClock_ = startClock_ = config_.frameClock->NowSeconds();
    const window_settings::Placement chosen = window_settings::Load();
    virtualDisplay_.SetWindowSize(window_settings::Fit(chosen.size, config_.screenArea));
    // Must follow SetWindowSize, which leaves full screen and would undo this choice.
    virtualDisplay_.SetFullscreen(chosen.fullscreen);
    virtualDisplay_.SetVsync(chosen.vsync);
}

Engine::~Engine() {
    // After Quit the store is already committed; otherwise this saves the game's state before
    // teardown begins.
    if (!quitDone_) config_.store->Commit();
    routines_.StopAll();
    world_.Clear();
    // Catches what was written while routines and world were torn down. The context is emptied
    // last, so code running during teardown can still use the facades.
    config_.store->Commit();
    detail::context() = {};
}

void Engine::RegisterScene(int buildIndex, std::string name, SceneBuilder builder) {
    // Registering a build index again replaces the earlier scene.
    std::erase_if(registered_, [&](const Registered& r) { return r.scene.buildIndex == buildIndex; });
    registered_.push_back({{buildIndex, std::move(name)}, std::move(builder)});
    std::sort(registered_.begin(), registered_.end(),
              [](const Registered& a, const Registered& b) { return a.scene.buildIndex < b.scene.buildIndex; });
    // Drops the cached list, which scenes() rebuilds on its next call in build index order.
    scenes_.clear();
}

const std::vector<Scene>& Engine::scenes() const {
    if (scenes_.empty())
        for (auto& r : registered_) scenes_.push_back(r.scene);
    return scenes_;
}

int Engine::BuildIndexOf(std::string_view name) const {
    for (auto& r : registered_)
        if (r.scene.name == name) return r.scene.buildIndex;
    return -1;
}

void Engine::RemoveSystem(EngineSystem* s) { std::erase(systems_, s); }

bool Engine::RequestLoad(int buildIndex, std::shared_ptr<AsyncOperation> op, bool async) {
    // Refusing unknown indices here lets BuildScene use its search result without checking it.
    const bool known = std::any_of(registered_.begin(), registered_.end(),
                                   [&](const Registered& r) { return r.scene.buildIndex == buildIndex; });
    if (!known) {
        Debug::LogError("no scene with build index " + std::to_string(buildIndex) + " is registered");
        return false;
    }
    // The last value is the number of frames to wait: 0 for a blocking load, 1 for an async one.
    pendingLoads_.push_back({buildIndex, std::move(op), async ? 1 : 0});
    return true;
}

bool Engine::LoadSceneNow(int buildIndex) {
    const bool known = std::any_of(registered_.begin(), registered_.end(),
                                   [&](const Registered& r) { return r.scene.buildIndex == buildIndex; });
    if (!known) {
        Debug::LogError("no scene with build index " + std::to_string(buildIndex) + " is registered");
        return false;
    }
    // Builds inside this call rather than at the end of a frame, so the old scene is gone when it
    // returns.
    BuildScene(buildIndex);
    config_.store->Commit();
    return true;
}

bool Engine::LoadSceneNow(std::string_view name) {
    const int index = BuildIndexOf(name);
    if (index < 0) {
        Debug::LogError("no scene named \"" + std::string(name) + "\" is registered");
        return false;
    }
    return LoadSceneNow(index);
}

void Engine::BuildScene(int buildIndex) {
    // The old scene is unloaded before the systems hear of it, and the render settings are reset
    // before the builder runs so that the builder's own values last.
    world_.UnloadScene();
    for (EngineSystem* s : systems_) s->SceneUnloaded();
    RenderSettings::Reset();
    auto it = std::find_if(registered_.begin(), registered_.end(),
                           [&](const Registered& r) { return r.scene.buildIndex == buildIndex; });
    // Set before the builder runs, so code in it that asks for the active scene gets the new one.
    active_ = it->scene;
    world_.BeginBatch();
    if (it->builder) it->builder();
    world_.EndBatch();
}

void Engine::Step() {
    auto& t = detail::context().time;

    // 1. input
    for (EngineSystem* s : systems_) s->PollInput(input_);

    // 2. clocks
    const double now = config_.frameClock->NowSeconds();
    // A clock that goes backwards counts as no time passed.
    const double realDelta = std::max(0.0, now - lastClock_);
    lastClock_ = now;
    // The wall clock gets the whole real delta, not the capped one, so calendar time does not fall
    // behind after a stall.
    if (config_.advanceWithFrames) config_.advanceWithFrames->Advance(TimeSpan::FromSeconds(realDelta));
    // Limits how far one slow frame can move the game. With a maximum of 0.1, a stall of 2 seconds
    // adds 0.1 to unscaledTime but 2 to realtime.
    t.unscaledDeltaTime = static_cast<float>(std::min(realDelta, static_cast<double>(config_.maximumDeltaTime)));
    t.deltaTime = t.unscaledDeltaTime * t.timeScale;
    // The first frame has nothing to smooth and takes its delta as it is. Later ones move a fifth
    // of the way: from 0.020 toward 0.030 gives 0.022.
    t.smoothDeltaTime = t.frameCount == 0 ? t.deltaTime : t.smoothDeltaTime + (t.deltaTime - t.smoothDeltaTime) * 0.2f;
    t.time += t.deltaTime;
    t.unscaledTime += t.unscaledDeltaTime;
    t.realtime = now - startClock_;
    ++t.frameCount;
    input_.BeginFrame(t.unscaledDeltaTime);

    // 3. fixed steps
    fixedAccumulator_ += t.deltaTime;
    const float frameDelta = t.deltaTime;
    // Whole fixed steps are taken from the saved-up time: a delta of 0.05 with steps of 0.02 runs
    // two and leaves 0.01 for the next frame. The limit of eight keeps slow steps from making each
    // frame longer than the last.
    for (int steps = 0; fixedAccumulator_ >= t.fixedDeltaTime && steps < 8; ++steps) {
        fixedAccumulator_ -= t.fixedDeltaTime;
        t.fixedTime += t.fixedDeltaTime;
        t.inFixedStep = true;
        // Code running in a fixed step reads the fixed length from Time::deltaTime(); the frame's
        // own value is put back after each step.
        t.deltaTime = t.fixedDeltaTime;
        world_.RunFixedUpdate();
        for (EngineSystem* s : systems_) s->FixedStep(t.fixedDeltaTime);
        t.inFixedStep = false;
        t.deltaTime = frameDelta;
    }
    // Time lost to the step limit is dropped rather than caught up later.
    fixedAccumulator_ = std::min(fixedAccumulator_, static_cast<double>(t.fixedDeltaTime));

    // 4-8. Start, Update, routines, models, LateUpdate
    world_.RunStarts();
    world_.RunUpdate();
    routines_.RunDue(t.time, t.realtime, t.frameCount);
    world_.AdvanceModels(t.deltaTime, t.unscaledDeltaTime);
    world_.RunLateUpdate();

    // 9. render
    for (EngineSystem* s : systems_) s->Render();

    // 10. destroys
    world_.RunDestroys(t.time);

    // 11. scene load: the last blocking request of the frame wins; an async one waits a frame.
    if (!pendingLoads_.empty()) {
        std::vector<PendingLoad> due, later;
        // The count is tested before it is lowered, so an async request goes to later in its first
        // pass and to due in the next, while a blocking one is due at once.
        for (auto& p : pendingLoads_) (p.framesToWait-- > 0 ? later : due).push_back(p);
        // The queue is replaced before anything is built, so a load requested by a scene builder
        // is kept for the next frame.
        pendingLoads_ = std::move(later);
        for (auto& p : pendingLoads_)
            if (p.op) p.op->progress = 0.9f;
        if (!due.empty()) {
            // Requests carried over stand ahead of new ones, so a blocking request also beats an
            // async one that falls due in the same frame.
            BuildScene(due.back().buildIndex);
            for (auto& p : due)
                if (p.op) {
                    // Operations whose scene was passed over are finished too; otherwise code
                    // waiting on them would never go on.
                    p.op->progress = 1;
                    p.op->isDone = true;
                }
        }
    }

    // 12. commit
    config_.store->Commit();
}

void Engine::Pause() {
    // Repeated calls are ignored, so the world hears of each change once and pauses are not
    // counted.
    if (paused_) return;
    paused_ = true;
    world_.DispatchPause(true);
    config_.store->Commit();
}

void Engine::Resume() {
    if (!paused_) return;
    paused_ = false;
    world_.DispatchPause(false);
    config_.store->Commit();
}

void Engine::Quit() {
    if (quitDone_) return;
    // Set before the dispatch, so a quit handler that calls Quit again returns at once. The
    // destructor reads it too.
    quitDone_ = true;
    world_.DispatchQuit();
    config_.store->Commit();
}

// ---- facades ----------------------------------------------------------------------------------

namespace {
// For facades that cannot work without an engine. Those with a sensible default, such as
// GetActiveScene and isPaused, read the context themselves and do not throw.
Engine& engineOrThrow() {
    Engine* e = detail::context().engine;
    if (!e) throw std::logic_error("no engine is running");
    return *e;
}
}  // namespace

namespace detail {
double GameTimeNow() { return context().time.time; }
double RealTimeNow() { return context().time.realtime; }
long long FrameNow() { return context().time.frameCount; }
}  // namespace detail

float Time::deltaTime() { return detail::context().time.deltaTime; }
float Time::unscaledDeltaTime() { return detail::context().time.unscaledDeltaTime; }
float Time::smoothDeltaTime() { return detail::context().time.smoothDeltaTime; }
// The sums are kept as double so that small deltas are not lost in long sessions; only the value
// handed out is narrowed.
float Time::time() { return static_cast<float>(detail::context().time.time); }
float Time::unscaledTime() { return static_cast<float>(detail::context().time.unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(detail::context().time.realtime); }
float Time::fixedDeltaTime() { return detail::context().time.fixedDeltaTime; }
// With a step of zero the loop in Step would use up no time and run to its limit every frame.
void Time::SetFixedDeltaTime(float s) { detail::context().time.fixedDeltaTime = std::max(0.0001f, s); }
float Time::timeScale() { return detail::context().time.timeScale; }
void Time::SetTimeScale(float s) {
    auto& t = detail::context().time;
    // Negative scales become 0, which stops game time but never turns it back.
    t.timeScale = std::max(0.f, s);
    // The new scale applies to the rest of this frame. During a fixed step deltaTime holds the
    // fixed length and is left alone, so the change shows from the next frame.
    if (!t.inFixedStep) t.deltaTime = t.unscaledDeltaTime * t.timeScale;
}
long long Time::frameCount() { return detail::context().time.frameCount; }

Scene SceneManager::GetActiveScene() {
    Engine* e = detail::context().engine;
    return e ? e->activeScene() : Scene{};
}
int SceneManager::sceneCountInBuildSettings() {
    Engine* e = detail::context().engine;
    return e ? e->sceneCount() : 0;
}
// Only queues the load: the current scene stays until the load phase of Step, and the calling code
// runs on.
void SceneManager::LoadScene(int buildIndex) { engineOrThrow().RequestLoad(buildIndex, nullptr, false); }
void SceneManager::LoadScene(std::string_view name) {
    Engine& e = engineOrThrow();
    const int index = e.BuildIndexOf(name);
    if (index < 0)
        Debug::LogError("no scene named \"" + std::string(name) + "\" is registered");
    else
        e.RequestLoad(index, nullptr, false);
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    // A refused load is reported as done straight away, so a caller waiting on the operation does
    // not hang.
    if (!engineOrThrow().RequestLoad(buildIndex, op, true)) op->isDone = true;
    return op;
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    Engine& e = engineOrThrow();
    const int index = e.BuildIndexOf(name);
    if (index < 0) {
        Debug::LogError("no scene named \"" + std::string(name) + "\" is registered");
        auto op = std::make_shared<AsyncOperation>();
        // Same as for an unknown index: the caller gets a finished operation, never null.
        op->isDone = true;
        return op;
    }
    return LoadSceneAsync(index);
}

std::string Application::version() {
    Engine* e = detail::context().engine;
    return e ? e->version() : std::string(QUIVER_VERSION_STRING);
}
void Application::Quit() { engineOrThrow().RequestQuit(); }
bool Application::quitRequested() {
    Engine* e = detail::context().engine;
    return e && e->quitRequested();
}
bool Application::isPaused() {
    Engine* e = detail::context().engine;
    return e && e->paused();
}
void Application::OpenURL(std::string_view url) { engineOrThrow().app().OpenURL(url); }
int SystemInfo::systemMemorySize() { return engineOrThrow().app().SystemMemoryMB(); }
void Handheld::Vibrate() { engineOrThrow().app().Vibrate(); }
int Screen::width() { return static_cast<int>(engineOrThrow().screenSize().x); }
int Screen::height() { return static_cast<int>(engineOrThrow().screenSize().y); }
void Screen::SetKeepAwake(bool k) { engineOrThrow().app().SetKeepAwake(k); }
bool Screen::fullScreen() { return engineOrThrow().display().fullscreen(); }
void Screen::SetFullScreen(bool on) {
    Display& d = engineOrThrow().display();
    d.SetFullscreen(on);
    // Keeps what the display reports after the call rather than what was asked for, so the saved
    // setting matches the real state.
    window_settings::KeepFullscreen(d.fullscreen());
}
Resolution Screen::windowSize() { return engineOrThrow().display().windowSize(); }
void Screen::SetWindowSize(Resolution size) {
    Display& d = engineOrThrow().display();
    // Fitted first because SetWindowSize expects a size that already suits the screen.
    d.SetWindowSize(window_settings::Fit(size, d.screenArea()));
    window_settings::KeepSize(d.windowSize());
    // Setting a size also leaves full screen, so that setting has to be saved along with it.
    window_settings::KeepFullscreen(d.fullscreen());
}
Resolution Screen::screenArea() { return engineOrThrow().display().screenArea(); }
bool Screen::vSync() { return engineOrThrow().display().vsync(); }
void Screen::SetVSync(bool on) {
    Display& d = engineOrThrow().display();
    d.SetVsync(on);
    window_settings::KeepVsync(d.vsync());
}

}  // namespace engine
