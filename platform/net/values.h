#pragma once
// The values a room carries: property values, event contents and remote-call arguments. A value is
// a 32-bit integer, a bool, three floats or a text; a table maps text keys to values. Plain data:
// the room server shares these types with the game.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/engine/math.h"

namespace net {

using engine::Vector3;

class Value {
public:
    Value() = default;  // the integer 0
    Value(int32_t v) : v_(v) {}                        // NOLINT: implicit by design, as a literal reads
    Value(bool v) : v_(v) {}                           // NOLINT
    Value(Vector3 v) : v_(v) {}                        // NOLINT
    Value(std::string v) : v_(std::move(v)) {}         // NOLINT
    Value(std::string_view v) : v_(std::string(v)) {}  // NOLINT
    Value(const char* v) : v_(std::string(v)) {}       // NOLINT

    bool IsInt() const { return std::holds_alternative<int32_t>(v_); }
    bool IsBool() const { return std::holds_alternative<bool>(v_); }
    bool IsVector3() const { return std::holds_alternative<Vector3>(v_); }
    bool IsString() const { return std::holds_alternative<std::string>(v_); }

    // The value as that kind, or `fallback` when it holds another kind (no conversions).
    int32_t AsInt(int32_t fallback = 0) const { return IsInt() ? std::get<int32_t>(v_) : fallback; }
    bool AsBool(bool fallback = false) const { return IsBool() ? std::get<bool>(v_) : fallback; }
    Vector3 AsVector3(Vector3 fallback = {}) const { return IsVector3() ? std::get<Vector3>(v_) : fallback; }
    std::string AsString(std::string_view fallback = {}) const {
        return IsString() ? std::get<std::string>(v_) : std::string(fallback);
    }

    bool operator==(const Value&) const = default;

    using Variant = std::variant<int32_t, bool, Vector3, std::string>;
    const Variant& variant() const { return v_; }

private:
    Variant v_;
};

// An event's content or a remote call's arguments, in order.
using Values = std::vector<Value>;

// A property table: keys in sorted order, one value each.
class Table {
public:
    Table() = default;
    Table(std::initializer_list<std::pair<const std::string, Value>> entries) : entries_(entries) {}

    void Set(std::string key, Value value) { entries_[std::move(key)] = std::move(value); }
    void Erase(const std::string& key) { entries_.erase(key); }
    bool Has(const std::string& key) const { return entries_.count(key) != 0; }
    const Value* Find(const std::string& key) const {
        auto it = entries_.find(key);
        return it == entries_.end() ? nullptr : &it->second;
    }
    // The key's value as that kind; `fallback` when absent or of another kind.
    int32_t GetInt(const std::string& key, int32_t fallback = 0) const {
        const Value* v = Find(key);
        return v ? v->AsInt(fallback) : fallback;
    }
    bool GetBool(const std::string& key, bool fallback = false) const {
        const Value* v = Find(key);
        return v ? v->AsBool(fallback) : fallback;
    }
    Vector3 GetVector3(const std::string& key, Vector3 fallback = {}) const {
        const Value* v = Find(key);
        return v ? v->AsVector3(fallback) : fallback;
    }
    std::string GetString(const std::string& key, std::string_view fallback = {}) const {
        const Value* v = Find(key);
        return v ? v->AsString(fallback) : std::string(fallback);
    }
    // Every entry of `changes` written over this table.
    void Merge(const Table& changes) {
        for (const auto& [k, v] : changes.entries_) entries_[k] = v;
    }

    bool empty() const { return entries_.empty(); }
    size_t size() const { return entries_.size(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    bool operator==(const Table&) const = default;

private:
    std::map<std::string, Value> entries_;
};

}  // namespace net
