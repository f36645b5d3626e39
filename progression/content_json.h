#pragma once
// Reading content/*.json into records with every field checked. A JsonNode is a value together
// with the file and JSON path it came from, so a missing or ill-typed field fails with a message
// naming all three: `content/bows.json: $.bows[2].upgrades[0].upgradeCost: expected an integer`.
// Failures are thrown as ContentError by the readers and turned into a ContentResult by the loaders;
// nothing of a bad file is used.
#include <initializer_list>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace quiver {

class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

template <class T>
struct ContentResult {
    std::optional<T> value;
    std::string error;  // empty when value holds the content
    explicit operator bool() const { return value.has_value(); }
};

class JsonNode {
public:
    JsonNode(const nlohmann::json& value, std::string file, std::string path = "$")
        : value_(&value), file_(std::move(file)), path_(std::move(path)) {}

    // The whole file; unreadable files and syntax errors fail with the file name.
    static nlohmann::json ParseFile(const std::string& file);

    // A member of an object; missing members fail.
    JsonNode operator[](std::string_view key) const;
    bool Has(std::string_view key) const { return value_->is_object() && value_->contains(key); }
    // The elements of an array, at least `minimum` of them.
    std::vector<JsonNode> Items(size_t minimum = 0) const;

    int Int(int minimum = std::numeric_limits<int>::min()) const;
    float Float() const;
    bool Bool() const;
    std::string Text() const;
    // One of the named values, given as its name.
    template <class E>
    E Choice(std::initializer_list<std::pair<std::string_view, E>> names) const {
        if (value_->is_string())
            for (const auto& [name, e] : names)
                if (value_->get_ref<const std::string&>() == name) return e;
        std::string expected;
        for (const auto& n : names) expected += (expected.empty() ? "one of \"" : ", \"") + std::string(n.first) + "\"";
        Fail(expected);
    }

    [[noreturn]] void Fail(std::string_view expected) const;
    const std::string& path() const { return path_; }
    const std::string& file() const { return file_; }

private:
    const nlohmann::json* value_;
    std::string file_;
    std::string path_;
};

}  // namespace quiver
