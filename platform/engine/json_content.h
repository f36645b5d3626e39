#pragma once
// Content files read into records with every field checked. A JsonValue is a value together with the
// file and JSON path it came from, so that anything wrong fails with all three:
// `content/bows.json: $.bows[2].upgrades[0].upgradeCost: expected an integer, got the text "ten"`.
// Failures are thrown as JsonError; nothing of a bad file is used.
#include <cstddef>
#include <initializer_list>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/math.h"

namespace engine {

// "file: path: what" in what().
class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class JsonValue {
public:
    JsonValue(const nlohmann::json& value, std::shared_ptr<const std::string> file, std::string path)
        : value_(&value), file_(std::move(file)), path_(std::move(path)) {}

    // A member of an object; missing members fail.
    JsonValue operator[](std::string_view key) const;
    bool Has(std::string_view key) const { return value_->is_object() && value_->contains(key); }
    // The members of an object, in name order.
    std::vector<std::pair<std::string, JsonValue>> Members() const;
    // Fails on the first member not in `known`: a misspelt field is an error, not a silent default.
    void OnlyFields(std::initializer_list<std::string_view> known) const;
    // The elements of an array, at least `minimum` of them.
    std::vector<JsonValue> Items(size_t minimum = 0) const;

    int Int(int minimum = std::numeric_limits<int>::min(), int maximum = std::numeric_limits<int>::max()) const;
    float Float(float minimum = -std::numeric_limits<float>::max(), float maximum = std::numeric_limits<float>::max()) const;
    bool Bool() const;
    std::string Text() const;
    std::string NonEmptyText() const;
    // One of the names, given as itself.
    std::string OneOf(std::initializer_list<std::string_view> names) const {
        return std::string(names.begin()[ChoiceIndex(names.begin(), names.size())]);
    }
    // One of the named values, given as its name.
    template <class E>
    E Choice(std::initializer_list<std::pair<std::string_view, E>> choices) const {
        std::vector<std::string_view> names;
        for (const auto& c : choices) names.push_back(c.first);
        return choices.begin()[ChoiceIndex(names.data(), names.size())].second;
    }
    // [x, z] on the ground, each within -limit..limit.
    Vector2 Point2(float limit) const;
    // [x, height, z]: x and z within -limit..limit, the height within minHeight..maxHeight.
    Vector3 Point3(float limit, float minHeight, float maxHeight) const;

    // "file: path: what".
    [[noreturn]] void Fail(std::string_view what) const;
    // "file: path: expected ..., got <this value>".
    [[noreturn]] void Expected(std::string_view expected) const;

    bool IsObject() const { return value_->is_object(); }
    bool IsArray() const { return value_->is_array(); }
    size_t size() const { return value_->size(); }
    const std::string& path() const { return path_; }
    const std::string& file() const { return *file_; }

private:
    size_t ChoiceIndex(const std::string_view* names, size_t count) const;
    JsonValue Child(const nlohmann::json& value, std::string path) const { return JsonValue(value, file_, std::move(path)); }
    std::string MemberPath(std::string_view key) const;

    const nlohmann::json* value_;
    std::shared_ptr<const std::string> file_;
    std::string path_;
};

// A whole content file; keep it alive while its values are read.
class JsonDocument {
public:
    // Unreadable files fail with "file: cannot be read", syntax errors with "file: not valid JSON (...)".
    static JsonDocument Read(const std::string& file);
    static JsonDocument Parse(std::string_view text, std::string file);

    JsonValue Root() const { return JsonValue(doc_, file_, "$"); }

private:
    nlohmann::json doc_;
    std::shared_ptr<const std::string> file_;
};

}  // namespace engine
