// Engine frame cost: 10,000 objects with an updating component each and 1,000 running routines.
#include <benchmark/benchmark.h>

#include "platform/engine.h"
#include "tests/support/harness.h"

using namespace engine;

namespace {

// The sum goes into a plain field and nothing else reads it, so the benchmark weighs the engine's
// update dispatch rather than work done by the component.
struct Spinner : Component {
    float angle = 0;
    void Update() override { angle += 90.f * Time::deltaTime(); }
};

struct Ticker : Component {
    int ticks = 0;
    Routine Tick() {
        // The loop has no exit, so a started routine keeps waiting and resuming for the whole
        // measurement and the load per frame stays even.
        for (;;) {
            co_await WaitForSeconds(0.05);
            ++ticks;
        }
    }
    void Start() override { StartRoutine(Tick()); }
};

void BM_EngineFrame(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    const int routines = static_cast<int>(state.range(1));
    testing_support::Harness headless;
    Engine& e = headless.engine();
    e.RegisterScene(0, "bench", [&] {
        for (int i = 0; i < objects; ++i) {
            auto* g = GameObject::Create("obj");
            g->AddComponent<Spinner>();
            // Routines go to the first objects only: with 10000 and 1000, objects 0 to 999 carry a
            // Ticker too. Asking for more routines than objects gives one per object.
            if (i < routines) g->AddComponent<Ticker>();
        }
    });
    e.LoadSceneNow(0);
    // The first frame after the load runs untimed, which keeps its one-time work out of the
    // average.
    e.Step();
    for (auto _ : state) e.Step();
    state.counters["objects"] = objects;
    state.counters["routines"] = static_cast<double>(e.routines().runningCount());
}
BENCHMARK(BM_EngineFrame)->Args({10000, 1000})->Args({1000, 100})->Unit(benchmark::kMicrosecond);

void BM_SceneLoad(benchmark::State& state) {
    testing_support::Harness headless;
    Engine& e = headless.engine();
    e.RegisterScene(0, "bench", [] {
        for (int i = 0; i < 10000; ++i) GameObject::Create("obj")->AddComponent<Spinner>();
    });
    // No Step between loads, so no frame cost is mixed in.
    for (auto _ : state) e.LoadSceneNow(0);
}
BENCHMARK(BM_SceneLoad)->Unit(benchmark::kMillisecond);

}  // namespace
