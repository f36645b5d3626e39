/*
 * Reads JSON content into typed values and reports bad data with the file and the path of the
 * offending value. JsonDocument turns text into a tree and converts parser errors to JsonError.
 * From there JsonValue steps down through members and items, each child carrying a longer path,
 * until a typed getter checks kind and range and converts. Failed checks end in Fail, which
 * throws, so the code after a check can rely on it having passed.
 */
#include "platform/engine/json_content.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <sstream>

namespace engine {

namespace {

// Containers are summed up by kind or size so that a large one does not flood the message, while
// texts are quoted in full.
std::string Describe(const nlohmann::json& v) {
    if (v.is_string()) return "the text \"" + v.get<std::string>() + "\"";
    if (v.is_number()) return "the number " + v.dump();
    if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
    if (v.is_null()) return "null";
    if (v.is_array()) return "an array of " + std::to_string(v.size()) + " entries";
    return "an object";
}

// 1.5 rather than 1.500000.
std::string Number(double d) {
    // Default stream formatting keeps six significant digits, so the float 0.1 widened to double
    // prints as 0.1 and not with its rounding tail.
    std::ostringstream out;
    out << d;
    return out.str();
}

std::string NameList(const std::string_view* names, size_t count, bool quoted) {
    std::string list;
    for (size_t i = 0; i < count; ++i) {
        if (i) list += ", ";
        list += quoted ? "\"" + std::string(names[i]) + "\"" : std::string(names[i]);
    }
    return list;
}

}  // namespace

JsonDocument JsonDocument::Parse(std::string_view text, std::string file) {
    JsonDocument doc;
    doc.file_ = std::make_shared<const std::string>(std::move(file));
    try {
        doc.doc_ = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& e) {
        const auto upTo = text.substr(0, std::min(text.size(), e.byte > 0 ? e.byte - 1 : 0));
        const auto line = 1 + std::count(upTo.begin(), upTo.end(), '\n');
        throw JsonError(*doc.file_ + ": not valid JSON (line " + std::to_string(line) + ", byte " + std::to_string(e.byte) + ")");
    } catch (const nlohmann::json::out_of_range&) {
        // Thrown for numbers too large for a double (1e999): bad data, not a crash.
        throw JsonError(*doc.file_ + ": not valid JSON (a number out of range)");
    }
    return doc;
}

JsonDocument JsonDocument::Read(const std::string& file) {
    // Binary mode leaves line endings alone, so the byte positions in error messages match the
    // file on disk.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw JsonError(file + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file);
}

// Messages read like "axes.json: $.speed: expected a number, got null".
void JsonValue::Fail(std::string_view what) const { throw JsonError(*file_ + ": " + path_ + ": " + std::string(what)); }

void JsonValue::Expected(std::string_view expected) const { Fail("expected " + std::string(expected) + ", got " + Describe(*value_)); }

// Plain names join with a dot, others are quoted: $.axes["Mouse X"].
std::string JsonValue::MemberPath(std::string_view key) const {
    // An empty key is quoted so that it stays visible in the path. The lambda takes unsigned char
    // because isalnum is undefined for negative values, which the bytes of non-ASCII text can be.
    const bool plain =
        !key.empty() && std::all_of(key.begin(), key.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
    return plain ? path_ + "." + std::string(key) : path_ + "[\"" + std::string(key) + "\"]";
}

JsonValue JsonValue::operator[](std::string_view key) const {
    if (!value_->is_object()) Expected("an object");
    auto it = value_->find(key);
    // There is no node for a missing field, so the parent stands in for it. Fail uses just the
    // path, which names the absent field.
    if (it == value_->end()) Child(*value_, MemberPath(key)).Fail("expected a value (the field is missing)");
    return Child(*it, MemberPath(key));
}

std::vector<std::pair<std::string, JsonValue>> JsonValue::Members() const {
    if (!value_->is_object()) Expected("an object");
    std::vector<std::pair<std::string, JsonValue>> out;
    // nlohmann::json keeps object members sorted by key, so the result follows that order and not
    // the order in the file.
    for (auto it = value_->begin(); it != value_->end(); ++it) out.emplace_back(it.key(), Child(it.value(), MemberPath(it.key())));
    return out;
}

// Turns a misspelt optional field into an error instead of letting it be ignored. It stops at the
// first unknown key.
void JsonValue::OnlyFields(std::initializer_list<std::string_view> known) const {
    if (!value_->is_object()) Expected("an object");
    for (auto it = value_->begin(); it != value_->end(); ++it)
        if (std::find(known.begin(), known.end(), it.key()) == known.end())
            Child(it.value(), MemberPath(it.key())).Fail("unknown field (expected one of: " + NameList(known.begin(), known.size(), false) + ")");
}

std::vector<JsonValue> JsonValue::Items(size_t minimum) const {
    if (!value_->is_array()) Expected("an array");
    // The default arguments aside, callers that index into the result should pass the count they
    // need here.
    if (value_->size() < minimum) Expected("an array of at least " + std::to_string(minimum) + " entries");
    std::vector<JsonValue> out;
    out.reserve(value_->size());
    for (size_t i = 0; i < value_->size(); ++i) out.push_back(Child((*value_)[i], path_ + "[" + std::to_string(i) + "]"));
    return out;
}

int JsonValue::Int(int minimum, int maximum) const {
    // 3.0 is parsed as a floating point number and is refused, even though its value is whole.
    if (!value_->is_number_integer()) Expected("an integer");
    // Unsigned values above the signed range are out of range too.
    if (value_->is_number_unsigned() && value_->get<unsigned long long>() > static_cast<unsigned long long>(maximum))
        Expected("an integer from " + std::to_string(minimum) + " to " + std::to_string(maximum));
    // With a maximum of 0 or more, the check above has already refused unsigned values too large
    // for long long. Otherwise 18446744073709551615 would turn into -1 here and could pass the
    // range test.
    const auto v = value_->get<long long>();
    if (v < minimum || v > maximum) Expected("an integer from " + std::to_string(minimum) + " to " + std::to_string(maximum));
    return static_cast<int>(v);
}

float JsonValue::Float(float minimum, float maximum) const {
    if (!value_->is_number()) Expected("a number");
    // Checked as a double before narrowing: 1e300 is finite here but lies beyond the float range,
    // so it is refused rather than converted.
    const double d = value_->get<double>();
    // Affects the wording alone: with both limits at the ends of the float range, the message asks
    // for a finite number instead of printing them.
    const bool ranged = minimum != -std::numeric_limits<float>::max() || maximum != std::numeric_limits<float>::max();
    if (!std::isfinite(d) || d < minimum || d > maximum)
        Expected(ranged ? "a number from " + Number(minimum) + " to " + Number(maximum) : std::string("a finite number"));
    return static_cast<float>(d);
}

bool JsonValue::Bool() const {
    if (!value_->is_boolean()) Expected("true or false");
    return value_->get<bool>();
}

std::string JsonValue::Text() const {
    if (!value_->is_string()) Expected("a text");
    return value_->get<std::string>();
}

std::string JsonValue::NonEmptyText() const {
    std::string s = Text();
    // Only a length of zero is refused; a text of spaces passes.
    if (s.empty()) Expected("a text that is not empty");
    return s;
}

size_t JsonValue::ChoiceIndex(const std::string_view* names, size_t count) const {
    if (value_->is_string())
        for (size_t i = 0; i < count; ++i)
            if (value_->get_ref<const std::string&>() == names[i]) return i;
    // Reached by values that are not texts as well as by unknown names. Matching is exact,
    // including case, and Expected throws, so no index has to be returned here.
    Expected("one of " + NameList(names, count, true));
}

Vector2 JsonValue::Point2(float limit) const {
    // Checking the size first gives an error that describes a point, and guarantees that both
    // entries read below exist. A bad coordinate is then reported under its own index, such as
    // [1].
    if (!value_->is_array() || value_->size() != 2) Expected("a point [x, z]");
    const auto p = Items();
    return {p[0].Float(-limit, limit), p[1].Float(-limit, limit)};
}

Vector3 JsonValue::Point3(float limit, float minHeight, float maxHeight) const {
    if (!value_->is_array() || value_->size() != 3) Expected("a point [x, height, z]");
    const auto p = Items();
    // The height in the middle has its own range, while x and z share the symmetric limit.
    return {p[0].Float(-limit, limit), p[1].Float(minHeight, maxHeight), p[2].Float(-limit, limit)};
}

}  // namespace engine
