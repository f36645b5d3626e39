/*
 * Wires an engine to virtual clocks, recorded app services and a store, then lets a test drive it
 * frame by frame. The engine is built last because its configuration points at the other members.
 * The waits and lookups go through the static Time and GameObject interfaces.
 */
#include "tests/support/harness.h"

#include <stdexcept>

namespace testing_support {

using namespace engine;

Harness::Harness(HarnessOptions o)
    : frames_(o.frameStep), wall_(o.startUtc.ticks, o.utcOffsetSeconds) {
    // A store passed in is only borrowed and has to outlive the harness.
    if (!o.store) ownStore_ = std::make_unique<MemoryStore>();
    store_ = o.store ? o.store : ownStore_.get();
    EngineConfig c;
    c.frameClock = &frames_;
    c.wallClock = &wall_;
    c.store = store_;
    c.app = &app_;
    c.advanceWithFrames = &wall_;
    c.settings = o.settings;
    c.screenArea = o.screenArea;
    engine_ = std::make_unique<Engine>(c);
}

Harness::~Harness() = default;

void Harness::RegisterScene(int buildIndex, std::string name, SceneBuilder builder) {
    engine_->RegisterScene(buildIndex, std::move(name), std::move(builder));
}
bool Harness::LoadScene(int buildIndex) { return engine_->LoadSceneNow(buildIndex); }
bool Harness::LoadScene(std::string_view name) { return engine_->LoadSceneNow(name); }

void Harness::Step(int frames) {
    for (int i = 0; i < frames; ++i) engine_->Step();
}

void Harness::StepSeconds(double gameSeconds) {
    // The small slack absorbs rounding, so one second at 1/60 takes 60 frames even if the sum
    // falls just short of 1.
    const double end = Time::time() + gameSeconds - 1e-6;
    // At a step of 1/60 this allows 216000 more frames.
    const long long limit = Time::frameCount() + static_cast<long long>(3600.0 / frames_.step());
    while (Time::time() < end && Time::frameCount() < limit) engine_->Step();
}

void Harness::StepRealSeconds(double realSeconds) {
    const double end = Time::realtimeSinceStartup() + realSeconds - 1e-6;
    while (Time::realtimeSinceStartup() < end) engine_->Step();
}

GameObject* Harness::Find(std::string_view path) { return GameObject::Find(path); }

bool Harness::Press(std::string_view path) {
    GameObject* g = Find(path);
    Button* b = g ? g->GetComponent<Button>() : nullptr;
    return b && b->Press();
}

std::string Harness::TextAt(std::string_view path) {
    GameObject* g = Find(path);
    Text* t = g ? g->GetComponent<Text>() : nullptr;
    // Throws, so a missing text cannot pass for an empty one.
    if (!t) throw std::runtime_error("no active text at " + std::string(path));
    return t->text;
}

}  // namespace testing_support
