#pragma once
// The in-memory backend: what tests and the headless harness run on. Nothing outlives the object.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

#include "platform/engine/store.h"

namespace engine {

class MemoryStore final : public KeyValueStore {
public:
    std::optional<int32_t> GetInt(std::string_view key) override;
    std::optional<std::string> GetString(std::string_view key) override;
    void SetInt(std::string_view key, int32_t value) override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    void Commit() override { ++commits_; }  // nothing to make durable; counted so tests can see it

    int commitCount() const { return commits_; }
    std::size_t size() const { return values_.size(); }

private:
    // Lookups by string_view without building a std::string for every read.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    using Value = std::variant<int32_t, std::string>;

    std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> values_;
    int commits_ = 0;
};

}  // namespace engine
