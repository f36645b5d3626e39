// The checked content reader: each wrong input fails with the file, the JSON path and what was
// expected; right input reads into values.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/engine/json_content.h"

using namespace engine;

namespace {

// Returns the message of the JsonError thrown by parsing or by read, or an empty text if neither
// throws. Parsing sits inside the try so that syntax errors and wrong values can share one table.
// Other exceptions pass through and fail the test.
std::string ErrorOf(const std::string& text, const std::function<void(const JsonValue&)>& read) {
    try {
        const auto doc = JsonDocument::Parse(text, "c.json");
        read(doc.Root());
    } catch (const JsonError& e) {
        return e.what();
    }
    return "";
}

// Each row pairs a text with one read and the full message expected from it. The path grows with
// the lookups: a plain name is added as ".a", an entry as "[1]", and a name with a space in
// quotes, as in $.m["x y"].k. Syntax errors have no path and give a position instead. The byte
// counts from the start of the whole text, not of the line: in the two-line row the "]" is the
// eighth byte, counting the "{" and the line break before it.
TEST(JsonContent, BrokenInputNamesTheFileThePathAndWhatWasExpected) {
    struct Case {
        std::string text;
        // In the row with the missing field the lookup alone throws, before any value is asked
        // for. Int(0) sets just the lower bound, and the upper one stays at 2147483647, the
        // largest int. The row with 18446744073709551615, which is 2^64 - 1, shows that a number
        // too big for an int is reported in full and does not wrap round. The last two arguments
        // of Point3 bound the height, so 6 fails against 0 to 5.
        std::function<void(const JsonValue&)> read;
        std::string error;
    } cases[] = {
        {R"({"a": )", [](const JsonValue&) {}, "c.json: not valid JSON (line 1, byte 7)"},
        {R"({"a": 1e999})", [](const JsonValue&) {}, "c.json: not valid JSON (a number out of range)"},
        {"{\n\"a\": ]", [](const JsonValue&) {}, "c.json: not valid JSON (line 2, byte 8)"},
        {"[1]", [](const JsonValue& j) { j["a"]; }, "c.json: $: expected an object, got an array of 1 entries"},
        {"{}", [](const JsonValue& j) { j["a"]; }, "c.json: $.a: expected a value (the field is missing)"},
        {R"({"a": [1]})", [](const JsonValue& j) { j["a"].Items(2); },
         "c.json: $.a: expected an array of at least 2 entries, got an array of 1 entries"},
        {R"({"a": [1, "x"]})", [](const JsonValue& j) { j["a"].Items()[1].Int(); }, "c.json: $.a[1]: expected an integer, got the text \"x\""},
        {R"({"a": 1.5})", [](const JsonValue& j) { j["a"].Int(); }, "c.json: $.a: expected an integer, got the number 1.5"},
        {R"({"a": -1})", [](const JsonValue& j) { j["a"].Int(0); }, "c.json: $.a: expected an integer from 0 to 2147483647, got the number -1"},
        {R"({"a": 18446744073709551615})", [](const JsonValue& j) { j["a"].Int(0, 9); },
         "c.json: $.a: expected an integer from 0 to 9, got the number 18446744073709551615"},
        {R"({"a": 40.5})", [](const JsonValue& j) { j["a"].Float(0.5f, 40); },
         "c.json: $.a: expected a number from 0.5 to 40, got the number 40.5"},
        {R"({"a": null})", [](const JsonValue& j) { j["a"].Float(); }, "c.json: $.a: expected a number, got null"},
        {R"({"a": "yes"})", [](const JsonValue& j) { j["a"].Bool(); }, "c.json: $.a: expected true or false, got the text \"yes\""},
        {R"({"a": {}})", [](const JsonValue& j) { j["a"].Text(); }, "c.json: $.a: expected a text, got an object"},
        {R"({"a": ""})", [](const JsonValue& j) { j["a"].NonEmptyText(); },
         "c.json: $.a: expected a text that is not empty, got the text \"\""},
        {R"({"a": "fog"})", [](const JsonValue& j) { j["a"].OneOf({"day", "night"}); },
         "c.json: $.a: expected one of \"day\", \"night\", got the text \"fog\""},
        {R"({"a": true})", [](const JsonValue& j) { j["a"].Choice<int>({{"one", 1}}); }, "c.json: $.a: expected one of \"one\", got true"},
        {R"({"p": [1, 2, 3]})", [](const JsonValue& j) { j["p"].Point2(10); }, "c.json: $.p: expected a point [x, z], got an array of 3 entries"},
        {R"({"p": [1, 2]})", [](const JsonValue& j) { j["p"].Point3(10, 0, 5); },
         "c.json: $.p: expected a point [x, height, z], got an array of 2 entries"},
        {R"({"p": [1, 6, 2]})", [](const JsonValue& j) { j["p"].Point3(10, 0, 5); },
         "c.json: $.p[1]: expected a number from 0 to 5, got the number 6"},
        {R"({"p": [-11, 0]})", [](const JsonValue& j) { j["p"].Point2(10); }, "c.json: $.p[0]: expected a number from -10 to 10, got the number -11"},
        {R"({"a": 1, "Mouse X": 2})", [](const JsonValue& j) { j.OnlyFields({"a", "b"}); },
         "c.json: $[\"Mouse X\"]: unknown field (expected one of: a, b)"},
        {R"({"m": {"x y": {"k": 1}}})", [](const JsonValue& j) { j["m"].Members()[0].second["k"].Text(); },
         "c.json: $.m[\"x y\"].k: expected a text, got the number 1"},
    };
    for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.text, c.read), c.error) << c.text;
    // The counterpart to the table: a valid text with nothing read from it gives no error.
    EXPECT_EQ(ErrorOf("{}", [](const JsonValue&) {}), "");
}

TEST(JsonContent, ReadsWellFormedValues) {
    const auto doc = JsonDocument::Parse(
        R"({"n": 7, "f": 2.5, "b": true, "t": "hi", "c": "night", "p": [1, -2], "q": [1, 2, 3], "l": [4, 5], "m": {"y": 1, "x": 2}})",
        "c.json");
    const JsonValue j = doc.Root();
    EXPECT_EQ(j["n"].Int(0, 9), 7);
    EXPECT_FLOAT_EQ(j["f"].Float(0, 3), 2.5f);
    EXPECT_TRUE(j["b"].Bool());
    EXPECT_EQ(j["t"].NonEmptyText(), "hi");
    EXPECT_EQ(j["c"].OneOf({"day", "night"}), "night");
    // Choice turns the text into the value paired with it, so "night" gives 2.
    EXPECT_EQ(j["c"].Choice<int>({{"day", 1}, {"night", 2}}), 2);
    EXPECT_EQ(j["p"].Point2(5), Vector2(1, -2));
    EXPECT_EQ(j["q"].Point3(5, 0, 5), Vector3(1, 2, 3));
    // The argument is a minimum, and the list has exactly that many entries.
    const auto items = j["l"].Items(2);
    // Stops the test here on a wrong size, because the next lines index into the result.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].Int(), 5);
    // An entry taken out of an array still knows its full path, which later error messages need.
    EXPECT_EQ(items[1].path(), "$.l[1]");
    const auto members = j["m"].Members();
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0].first, "x");  // keys in name order
    EXPECT_EQ(members[0].second.Int(), 2);
    EXPECT_TRUE(j.Has("n"));
    EXPECT_FALSE(j.Has("z"));
    // There is nothing to compare: an unknown field would throw, and the exception would fail the
    // test.
    j["m"].OnlyFields({"x", "y"});
    EXPECT_EQ(j.file(), "c.json");
}

TEST(JsonContent, AFileThatCannotBeReadIsNamed) {
    try {
        JsonDocument::Read("/nonexistent/c.json");
        // Reached only if Read returns normally; without it, a missing exception would let the
        // test pass.
        ADD_FAILURE() << "no error";
    } catch (const JsonError& e) {
        // With no document there is no JSON path, so the message goes straight from the file name
        // to the reason.
        EXPECT_STREQ(e.what(), "/nonexistent/c.json: cannot be read");
    }
}

}  // namespace
