// The service hub: frames and time from a cold start to an interactive menu (the start scene with
// its hub, no remote address set, the shipped hub and ad content), and the cost of one logged
// analytics event on the frame thread (the writer thread does the file work).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "platform/engine.h"
#include "progression/menu.h"
#include "runtime/ads/house_network.h"
#include "runtime/analytics/local_analytics.h"
#include "runtime/core/log.h"
#include "runtime/store/memory_store.h"
#include "scenes/scene_registry.h"
#include "services/cs_utility.h"
#include "store/constants.h"
#include "tests/support/harness.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

fs::path BenchDirectory() {
    const fs::path d = fs::temp_directory_path() / ("quiver-services-bench-" + std::to_string(::getpid()));
    fs::create_directories(d);
    return d;
}

struct ServicesRun {
    explicit ServicesRun(KeyValueStore& store) : harness(Options(store)) {
        analytics::AnalyticsConfig c;
        c.stateDirectory = BenchDirectory() / "state";
        c.cacheDirectory = BenchDirectory() / "cache";
        analyticsService = std::make_unique<analytics::LocalAnalytics>(harness.engine(), c);
        network = std::make_unique<ads::HouseNetwork>(
            harness.engine(), ads::ReadHouseContent(Application::contentDirectory() + "/ads.json"), 1);
        for (auto& s : quiver::GameScenes()) harness.RegisterScene(s.buildIndex, s.name, s.build);
    }
    static testing_support::HarnessOptions Options(KeyValueStore& store) {
        testing_support::HarnessOptions o;
        o.store = &store;
        return o;
    }
    testing_support::Harness harness;
    std::unique_ptr<analytics::LocalAnalytics> analyticsService;
    std::unique_ptr<ads::HouseNetwork> network;
};

// From the start scene to the first frame in which the menu controller runs.
void BM_ColdStartToInteractiveMenu(benchmark::State& state) {
    Log::SetSink([](LogLevel, std::string_view) {});
    long long frames = 0;
    for (auto _ : state) {
        MemoryStore store;
        ServicesRun run(store);
        PlayerPrefs::SetInt(quiver::Constants::CONSENT_ACCEPTED, 1);
        const auto t0 = std::chrono::steady_clock::now();
        run.harness.LoadScene(0);
        frames = 0;
        while (!(quiver::Menu::instance && quiver::Menu::instance->isActiveAndEnabled()) && frames < 1000) {
            run.harness.Step();
            ++frames;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    state.counters["frames"] = static_cast<double>(frames);
    Log::SetSink({});
}
BENCHMARK(BM_ColdStartToInteractiveMenu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// One event through the hub, logs off (the diagnostic line would add the log's own write).
void BM_LoggedEventOnTheFrameThread(benchmark::State& state) {
    Log::SetSink([](LogLevel, std::string_view) {});
    MemoryStore store;
    ServicesRun run(store);
    run.harness.LoadScene(0);
    run.harness.Step(3);
    quiver::CSUtility* hub = quiver::CSUtility::Instance();
    hub->EnableLogs = state.range(0) != 0;
    for (auto _ : state) hub->logParameterizedEvent("Level Completed", "level", "12");
    run.analyticsService->events().Flush();
    Log::SetSink({});
}
BENCHMARK(BM_LoggedEventOnTheFrameThread)->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond);

}  // namespace
