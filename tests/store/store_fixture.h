#pragma once
// What the store tests share: a temporary directory, the two backends behind one factory, and a
// fixture that installs a store and a virtual wall clock in the engine context.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/datetime.h"
#include "runtime/core/clocks.h"
#include "runtime/core/context.h"
#include "runtime/store/memory_store.h"
#include "runtime/store/sqlite_store.h"

namespace quiver::testing {

// A fresh directory under the test temp dir, removed with everything in it.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::path(::testing::TempDir()) / "quiver-store-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

struct MemoryBackend {
    std::unique_ptr<engine::KeyValueStore> Open() { return std::make_unique<engine::MemoryStore>(); }
};

struct SqliteBackend {
    TempDir dir;
    std::vector<std::string> log;  // the store's log lines
    std::unique_ptr<engine::KeyValueStore> Open() {
        return std::make_unique<engine::SqliteStore>(dir.path(), [this](std::string_view line) {
            log.emplace_back(line);
        });
    }
};

struct BackendNames {
    template <class T>
    static std::string GetName(int) {
        return std::is_same_v<T, MemoryBackend> ? "Memory" : "Sqlite";
    }
};
using Backends = ::testing::Types<MemoryBackend, SqliteBackend>;

// 2026-12-23 01:52:36 UTC, local offset +01:00.
inline const engine::DateTime TestNowUtc = engine::DateTime::FromCivil(2026, 12, 23, 1, 52, 36);

template <class Backend>
class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = engine::detail::context();
        store = backend.Open();
        engine::detail::context().store = store.get();
        engine::detail::context().wallClock = &clock;
    }
    void TearDown() override {
        store.reset();
        engine::detail::context() = saved_;
    }

    Backend backend;
    std::unique_ptr<engine::KeyValueStore> store;
    engine::VirtualWallClock clock{TestNowUtc.ticks, 3600};

private:
    engine::detail::Context saved_;
};

}  // namespace quiver::testing
