// The menu scene: how long a load of "Main Menu Forest" takes (the first one also synthesizes the
// sounds and draws the icons and panels), how much the level data copy of every menu start costs
// on the in-memory store and on the SQLite file, and the process's resident memory with the menu up.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "platform/engine.h"
#include "progression/menu.h"
#include "runtime/core/engine.h"
#include "runtime/core/log.h"
#include "runtime/store/memory_store.h"
#include "runtime/store/sqlite_store.h"
#include "scenes/menu_scene.h"
#include "store/constants.h"
#include "tests/support/harness.h"

using namespace engine;

namespace {

struct MenuRun {
    explicit MenuRun(KeyValueStore& store) : harness(Options(store)) {
        engine = &harness.engine();
        PlayerPrefs::SetInt(quiver::Constants::CONSENT_ACCEPTED, 1);  // past the consent dialog
        engine->RegisterScene(quiver::kMenuBuildIndex, quiver::kMenuSceneName, [] { quiver::BuildMenuScene(); });
    }
    static testing_support::HarnessOptions Options(KeyValueStore& store) {
        testing_support::HarnessOptions o;
        o.store = &store;
        return o;
    }
    testing_support::Harness harness;
    Engine* engine;
};

double ResidentMegabytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The first load of the run: sounds, icons and panel sprites are made on first use.
void BM_MenuSceneLoadFirst(benchmark::State& state) {
    Log::SetQuiet(true);
    for (auto _ : state) {
        MemoryStore store;
        MenuRun run(store);
        const auto t0 = std::chrono::steady_clock::now();
        run.engine->LoadSceneNow(quiver::kMenuBuildIndex);
        run.engine->Step();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        state.counters["objects"] = static_cast<double>(run.engine->world().objectCount());
        state.counters["resident_MB"] = ResidentMegabytes();
    }
}
BENCHMARK(BM_MenuSceneLoadFirst)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Every later load (a return from a level): build, start and the first frame.
void BM_MenuSceneLoad(benchmark::State& state) {
    Log::SetQuiet(true);
    MemoryStore store;
    MenuRun run(store);
    run.engine->LoadSceneNow(quiver::kMenuBuildIndex);
    for (auto _ : state) {
        run.engine->LoadSceneNow(quiver::kMenuBuildIndex);
        run.engine->Step();
    }
    state.counters["objects"] = static_cast<double>(run.engine->world().objectCount());
    state.counters["resident_MB"] = ResidentMegabytes();
}
BENCHMARK(BM_MenuSceneLoad)->Unit(benchmark::kMillisecond);

// A frame with the menu up and nothing pressed.
void BM_MenuFrame(benchmark::State& state) {
    Log::SetQuiet(true);
    MemoryStore store;
    MenuRun run(store);
    run.engine->LoadSceneNow(quiver::kMenuBuildIndex);
    for (int i = 0; i < 120; ++i) run.engine->Step();
    for (auto _ : state) run.engine->Step();
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMicrosecond);

// The copy of the current mode's cards and chapters into the store, as at every menu start; on
// SQLite the writes of one frame share its transaction, which the frame's end commits.
void BM_LevelDataCopy(benchmark::State& state) {
    Log::SetQuiet(true);
    const bool sqlite = state.range(0) == 1;
    const auto dir = std::filesystem::temp_directory_path() / ("quiver-menu-bench-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::unique_ptr<KeyValueStore> store;
    if (sqlite)
        store = std::make_unique<SqliteStore>(dir);
    else
        store = std::make_unique<MemoryStore>();
    {
        MenuRun run(*store);
        run.engine->LoadSceneNow(quiver::kMenuBuildIndex);
        quiver::Menu& menu = *quiver::Menu::instance;
        for (auto _ : state) {
            menu.CopyLevelData();
            store->Commit();
        }
    }
    store.reset();
    std::filesystem::remove_all(dir);
    state.SetLabel(sqlite ? "sqlite file, with its commit" : "in memory");
}
BENCHMARK(BM_LevelDataCopy)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
