/*
 * Turns parsed JSON into checked C++ values, walking down from a root node. Indexing and Items
 * make child nodes whose path grows by one step, and the scalar readers test the JSON type before
 * they convert. A rejected check ends in Fail, which throws, so the code after it can rely on the
 * type. Nodes only point into the parsed document, so it must outlive them.
 */
#include "progression/content_json.h"

#include <cmath>
#include <fstream>
#include <limits>

namespace quiver {

nlohmann::json JsonNode::ParseFile(const std::string& file) {
    std::ifstream in(file);
    if (!in) throw ContentError(file + ": cannot be read");
    try {
        return nlohmann::json::parse(in);
    } catch (const nlohmann::json::parse_error& e) {
        throw ContentError(file + ": not valid JSON (" + e.what() + ")");
    }
}

void JsonNode::Fail(std::string_view expected) const {
    throw ContentError(file_ + ": " + path_ + ": expected " + std::string(expected));
}

JsonNode JsonNode::operator[](std::string_view key) const {
    if (!value_->is_object()) Fail("an object");
    auto it = value_->find(key);
    if (it == value_->end()) {
        // There is no child value to wrap, so a temporary node over the parent carries the missing
        // field's path: key `name` under `$.bows[2]` reports `$.bows[2].name`.
        JsonNode(*value_, file_, path_ + "." + std::string(key)).Fail("a value (the field is missing)");
    }
    return JsonNode(*it, file_, path_ + "." + std::string(key));
}

std::vector<JsonNode> JsonNode::Items(size_t minimum) const {
    if (!value_->is_array()) Fail("an array");
    if (value_->size() < minimum) Fail("an array of at least " + std::to_string(minimum) + " entries");
    std::vector<JsonNode> out;
    out.reserve(value_->size());
    for (size_t i = 0; i < value_->size(); ++i) out.emplace_back((*value_)[i], file_, path_ + "[" + std::to_string(i) + "]");
    return out;
}

int JsonNode::Int(int minimum) const {
    if (!value_->is_number_integer()) Fail("an integer");
    // Read wide before narrowing, so 3000000000 is refused as above 2147483647 instead of wrapping
    // in the cast.
    const auto v = value_->get<long long>();
    if (v < minimum || v > std::numeric_limits<int>::max())
        Fail("an integer from " + std::to_string(minimum) + " to " + std::to_string(std::numeric_limits<int>::max()));
    return static_cast<int>(v);
}

float JsonNode::Float() const {
    if (!value_->is_number()) Fail("a number");
    const double v = value_->get<double>();
    if (!std::isfinite(v)) Fail("a finite number");
    return static_cast<float>(v);
}

bool JsonNode::Bool() const {
    if (!value_->is_boolean()) Fail("true or false");
    return value_->get<bool>();
}

std::string JsonNode::Text() const {
    if (!value_->is_string()) Fail("a text");
    return value_->get<std::string>();
}

}  // namespace quiver
