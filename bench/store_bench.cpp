// The key-value store: point reads and writes, SQLite file against memory, and one frame's worth of
// writes followed by the end-of-frame commit.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "runtime/store/memory_store.h"
#include "runtime/store/sqlite_store.h"

namespace {
namespace fs = std::filesystem;

constexpr int KeyCount = 1000;
constexpr int WritesPerFrame = 300;

const std::vector<std::string>& Keys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k;
        for (int i = 0; i < KeyCount; ++i) k.push_back("LEVEL_CARD_OBJECTIVE_NUMBER_STATUS_" + std::to_string(i));
        return k;
    }();
    return keys;
}

struct Memory {
    std::unique_ptr<engine::KeyValueStore> Open() { return std::make_unique<engine::MemoryStore>(); }
};

// A store file in a fresh temporary directory, removed afterwards. QUIVER_BENCH_DIR picks where.
struct Sqlite {
    fs::path dir;
    Sqlite() {
        const char* base = std::getenv("QUIVER_BENCH_DIR");
        std::string pattern = (fs::path(base ? base : "/tmp") / "quiver-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) dir = pattern;
    }
    ~Sqlite() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::unique_ptr<engine::KeyValueStore> Open() { return std::make_unique<engine::SqliteStore>(dir); }
};

void Fill(engine::KeyValueStore& store) {
    for (int i = 0; i < KeyCount; ++i) store.SetInt(Keys()[static_cast<size_t>(i)], i);
    store.Commit();
}

// Reads in frames of 300: the untimed end-of-frame commit means every frame's first read pays for
// opening the frame's transaction again.
template <class Backend>
void BM_StoreRead(benchmark::State& state) {
    Backend backend;
    auto store = backend.Open();
    Fill(*store);
    size_t i = 0;
    int64_t reads = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->GetInt(Keys()[i]));
        i = (i + 1) % KeyCount;
        if (++reads % WritesPerFrame == 0) {
            state.PauseTiming();
            store->Commit();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
}

// Writes inside the open frame transaction; the commit of every 300th write is not timed.
template <class Backend>
void BM_StoreWrite(benchmark::State& state) {
    Backend backend;
    auto store = backend.Open();
    Fill(*store);
    size_t i = 0;
    int32_t value = 0;
    for (auto _ : state) {
        store->SetInt(Keys()[i], ++value);
        i = (i + 1) % KeyCount;
        if (value % WritesPerFrame == 0) {
            state.PauseTiming();
            store->Commit();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
}

// The worst case for the file: every write its own frame, committed at once.
template <class Backend>
void BM_StoreWriteAndCommit(benchmark::State& state) {
    Backend backend;
    auto store = backend.Open();
    Fill(*store);
    size_t i = 0;
    int32_t value = 0;
    for (auto _ : state) {
        store->SetInt(Keys()[i], ++value);
        store->Commit();
        i = (i + 1) % KeyCount;
    }
    state.SetItemsProcessed(state.iterations());
}

// One busy frame: 300 writes (a tenth of them texts), then the end-of-frame commit.
template <class Backend>
void BM_StoreFrameOf300Writes(benchmark::State& state) {
    Backend backend;
    auto store = backend.Open();
    Fill(*store);
    int32_t value = 0;
    for (auto _ : state) {
        for (size_t w = 0; w < WritesPerFrame; ++w) {
            const std::string& key = Keys()[(static_cast<size_t>(value) + w * 3) % KeyCount];
            if (w % 10 == 0) store->SetString(key, "-8584119441629143136");
            else store->SetInt(key, value);
        }
        store->Commit();
        ++value;
    }
    state.SetItemsProcessed(state.iterations() * WritesPerFrame);
}

BENCHMARK_TEMPLATE(BM_StoreRead, Memory);
BENCHMARK_TEMPLATE(BM_StoreRead, Sqlite);
BENCHMARK_TEMPLATE(BM_StoreWrite, Memory);
BENCHMARK_TEMPLATE(BM_StoreWrite, Sqlite);
BENCHMARK_TEMPLATE(BM_StoreWriteAndCommit, Memory);
BENCHMARK_TEMPLATE(BM_StoreWriteAndCommit, Sqlite);
BENCHMARK_TEMPLATE(BM_StoreFrameOf300Writes, Memory)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_StoreFrameOf300Writes, Sqlite)->Unit(benchmark::kMicrosecond);

}  // namespace
