/*
 * Keeps integers and strings in one map of variants, so a key holds a single value of one type at
 * a time. Setting a key replaces its value even when the type differs; the getter for the other
 * type then returns nothing, while HasKey stays true.
 */
#include "runtime/store/memory_store.h"

namespace engine {

std::optional<int32_t> MemoryStore::GetInt(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    // No conversion takes place: after SetString stores "7", this returns nullopt, the same as for
    // an absent key.
    if (const auto* v = std::get_if<int32_t>(&it->second)) return *v;
    return std::nullopt;
}

std::optional<std::string> MemoryStore::GetString(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    if (const auto* v = std::get_if<std::string>(&it->second)) return *v;
    return std::nullopt;
}

void MemoryStore::SetInt(std::string_view key, int32_t value) {
    auto it = values_.find(key);
    if (it == values_.end()) values_.emplace(std::string(key), value);
    else it->second = value;
}

void MemoryStore::SetString(std::string_view key, std::string_view value) {
    auto it = values_.find(key);
    if (it == values_.end()) values_.emplace(std::string(key), std::string(value));
    else if (auto* text = std::get_if<std::string>(&it->second)) text->assign(value);  // keeps its buffer
    else it->second = std::string(value);
}

bool MemoryStore::HasKey(std::string_view key) { return values_.find(key) != values_.end(); }

void MemoryStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

void MemoryStore::DeleteAll() { values_.clear(); }

}  // namespace engine
