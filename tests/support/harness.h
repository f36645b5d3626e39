#pragma once
// Boots the real engine headless for a test: in-memory store, virtual frame and wall clocks,
// recorded app services. Register or load a scene, step frames or seconds, press buttons by object
// path, hold named inputs, read texts and inspect the store.
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine.h"
#include "runtime/core/app_services.h"
#include "runtime/core/clocks.h"
#include "runtime/core/engine.h"
#include "runtime/store/memory_store.h"

namespace testing_support {

struct HarnessOptions {
    double frameStep = 1.0 / 60.0;
    // The virtual wall clock starts here (UTC) with this offset from UTC.
    engine::DateTime startUtc = engine::DateTime::FromCivil(2026, 12, 23, 12, 0, 0);
    int64_t utcOffsetSeconds = 0;
    engine::KeyValueStore* store = nullptr;  // null: a fresh in-memory store
    engine::SettingsFile* settings = nullptr;  // null: the player's settings live in memory
    engine::Resolution screenArea{1920, 1080};  // the screen the stand-in window is on
};

class Harness {
public:
    explicit Harness(HarnessOptions options = {});
    ~Harness();

    engine::Engine& engine() { return *engine_; }
    engine::KeyValueStore& store() { return *store_; }
    engine::VirtualWallClock& wallClock() { return wall_; }
    engine::VirtualFrameClock& frameClock() { return frames_; }
    engine::RecordingAppServices& app() { return app_; }
    engine::InputState& input() { return engine_->input(); }

    void RegisterScene(int buildIndex, std::string name, engine::SceneBuilder builder);
    bool LoadScene(int buildIndex);
    bool LoadScene(std::string_view name);

    void Step(int frames = 1);
    // Steps frames until this much game time has passed (frozen game time gives up after an hour
    // of real frames).
    void StepSeconds(double gameSeconds);
    void StepRealSeconds(double realSeconds);

    // The object at a "Root/Child" path, active in the hierarchy; nullptr when there is none.
    engine::GameObject* Find(std::string_view path);
    // Presses the button at the path; false when there is no such active, interactable button.
    bool Press(std::string_view path);
    std::string TextAt(std::string_view path);
    void Hold(std::string_view button, bool held = true) { input().SetButton(button, held); }
    void SetAxis(std::string_view axis, float value) { input().SetAxis(axis, value); }

private:
    engine::VirtualFrameClock frames_;
    engine::VirtualWallClock wall_;
    engine::RecordingAppServices app_;
    std::unique_ptr<engine::MemoryStore> ownStore_;
    engine::KeyValueStore* store_;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace testing_support
