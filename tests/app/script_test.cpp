/*
 * Checks the text scripts that drive the game, first parsing them and then playing the parsed
 * commands against a running scene. The parsing tests compare commands and exact error texts, so a
 * reworded message breaks them. The playing tests hand the parsed commands to a driver and call
 * BeforeFrame ahead of Step, so that input set by a command is in place when components read it in
 * Update. Problems met while playing are counted in failures() and, for unknown input names,
 * logged as errors with the script line.
 */
#include <gtest/gtest.h>

#include "app/script.h"
#include "runtime/core/log.h"
#include "tests/support/harness.h"

using namespace engine;
using quiver::app::ParseScript;
using quiver::app::ScriptDriver;

namespace {

TEST(Script, ParsesEveryCommand) {
    auto r = ParseScript(
        "# menu to level\n"
        "wait 2.5\n"
        "wait-real 1\n"
        "frames 3\n"
        "press Canvas/Main Menu/Play\n"
        "hold \"Lean Left\"\n"
        "release Fire\n"
        "axis Joystick Move X -0.5\n"
        "key Escape\n"
        "\n"
        "log-ui\n"
        "log-text Canvas/Count\n"
        "quit\n",
        "s.txt");
    ASSERT_EQ(r.error, "");
    // Thirteen lines go in; the comment and the blank line yield no command, which leaves 11.
    ASSERT_EQ(r.commands.size(), 11u);
    EXPECT_EQ(r.commands[9].name, "Canvas/Count");
    EXPECT_EQ(r.commands[3].name, "Canvas/Main Menu/Play");
    EXPECT_EQ(r.commands[4].name, "Lean Left");
    // The last word of an axis line is its value and everything before it is the name, so a name
    // may hold spaces without quotes.
    EXPECT_EQ(r.commands[6].name, "Joystick Move X");
    EXPECT_EQ(r.commands[6].value, -0.5);
    EXPECT_EQ(r.commands[10].line, 13);
}

TEST(Script, NamesTheLineOfAMistake) {
    EXPECT_EQ(ParseScript("wait 1\nprss OK\n", "s.txt").error, "s.txt:2: unknown command \"prss\"");
    EXPECT_EQ(ParseScript("wait soon\n", "s.txt").error, "s.txt:1: wait needs a number of seconds from 0 to 86400, not \"soon\"");
    EXPECT_EQ(ParseScript("axis Fire\n", "s.txt").error,
              "s.txt:1: axis needs a name and a value from -1000 to 1000, e.g. \"axis Joystick Move X 0.5\"");
    EXPECT_EQ(ParseScript("key Meta\n", "s.txt").error,
              "s.txt:1: unknown key \"Meta\" (Escape, Space, Return, Tab, Backspace, F11)");
    EXPECT_TRUE(ParseScript("press\n", "s.txt").commands.empty());
}

// NaN compares false with both bounds, so a check that only asks "below the minimum or above the
// maximum" would let it through.
TEST(Script, NumbersMustBeFiniteAndInRange) {
    const struct {
        const char* line;
        const char* error;
    } cases[] = {
        {"wait nan", "wait needs a number of seconds from 0 to 86400, not \"nan\""},
        {"wait-real nan", "wait-real needs a number of seconds from 0 to 86400, not \"nan\""},
        {"wait inf", "wait needs a number of seconds from 0 to 86400, not \"inf\""},
        {"wait-real 1e300", "wait-real needs a number of seconds from 0 to 86400, not \"1e300\""},
        {"frames nan", "frames needs a whole number of frames from 0 to 1000000000, not \"nan\""},
        {"frames inf", "frames needs a whole number of frames from 0 to 1000000000, not \"inf\""},
        {"frames 1e300", "frames needs a whole number of frames from 0 to 1000000000, not \"1e300\""},
        {"frames 2.5", "frames needs a whole number of frames from 0 to 1000000000, not \"2.5\""},
        {"axis Mouse X nan", "axis needs a name and a value from -1000 to 1000, e.g. \"axis Joystick Move X 0.5\""},
    };
    // These texts have no newline at the end, so this also covers a last line that is not
    // terminated.
    for (const auto& c : cases) EXPECT_EQ(ParseScript(c.line, "s.txt").error, std::string("s.txt:1: ") + c.error);
    // Values exactly on a bound are accepted.
    EXPECT_EQ(ParseScript("wait 86400\nframes 1000000000\naxis Mouse X -1000\n", "s.txt").error, "");
}

// A counter scene: a button that counts its clicks into a text, and a component that records
// what the input state says.
struct Watcher : Component {
    bool sawFire = false;
    float moveX = 0;
    bool sawBack = false;
    void Update() override {
        // The two flags latch, so a press seen in a single frame survives until the test looks;
        // moveX is overwritten and holds the latest frame's value.
        sawFire = sawFire || Input::GetButton("Fire");
        moveX = Input::GetAxisRaw("Joystick Move X");
        sawBack = sawBack || Input::BackKeyPressed();
    }
};

TEST(Script, DrivesTheGameThroughButtonsInputsAndWaits) {
    testing_support::Harness h;
    h.RegisterScene(0, "s", [] {
        auto* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        auto* b = GameObject::Create("Count", canvas);
        b->AddComponent<RectTransform>();
        auto* text = b->AddComponent<Text>();
        text->text = "0";
        // std::stoi throws on text that is not a number, so the label has to start out as "0".
        b->AddComponent<Button>()->onClick.AddListener([text] { text->text = std::to_string(std::stoi(text->text) + 1); });
        GameObject::Create("Watcher")->AddComponent<Watcher>();
    });
    h.LoadScene(0);
    auto parsed = ParseScript(
        "press Canvas/Count\n"
        "wait 1\n"
        "press Canvas/Count\n"
        "hold Fire\n"
        "axis Joystick Move X 0.6\n"
        "key Escape\n"
        "frames 2\n"
        "press Canvas/Missing\n",
        "s.txt");
    ASSERT_EQ(parsed.error, "");
    // The two lists are the axis names and the button names the script may use.
    ScriptDriver d(parsed.commands, {{"Joystick Move X"}, {"Fire"}});
    int frames = 0;
    // The cap ends the test if the driver never finishes, instead of letting it hang.
    while (!d.finished() && frames < 1000) {
        d.BeforeFrame(h.engine());
        if (frames == 30) {
            EXPECT_EQ(h.TextAt("Canvas/Count"), "1") << "the wait holds back the second press";
        }
        h.Step();
        ++frames;
    }
    // One second of waiting is 60 frames of 1/60 s, and "frames 2" adds 2, which makes 62; the
    // tolerance allows for rounding in the summed time.
    EXPECT_NEAR(frames, 62, 1);
    EXPECT_EQ(h.TextAt("Canvas/Count"), "2");
    auto* w = FindObjectOfType<Watcher>();
    EXPECT_TRUE(w->sawFire);
    EXPECT_FLOAT_EQ(w->moveX, 0.6f);
    EXPECT_TRUE(w->sawBack);
    EXPECT_EQ(d.failures(), 1) << "the missing button counts as a failure";
}

TEST(Script, AnInputNameTheBindingsDoNotHaveFailsWithItsLine) {
    testing_support::Harness h;
    h.RegisterScene(0, "s", [] { GameObject::Create("Watcher")->AddComponent<Watcher>(); });
    h.LoadScene(0);
    auto parsed = ParseScript("hold Fier\naxis Joystick Mvoe X 1\nhold Fire\nrelease Fire\n", "s.txt");
    ASSERT_EQ(parsed.error, "");
    std::vector<std::string> errors;
    // The sink writes to the local errors vector, so it has to be removed before that vector goes
    // out of scope.
    Log::SetSink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) errors.emplace_back(line);
    });
    ScriptDriver d(parsed.commands, {{"Joystick Move X"}, {"Fire"}});
    d.BeforeFrame(h.engine());
    Log::SetSink(nullptr);
    // Only the two misspelled lines fail; the correct hold and release after them add nothing.
    EXPECT_EQ(d.failures(), 2);
    EXPECT_EQ(errors, (std::vector<std::string>{"script line 1: no input button named \"Fier\"",
                                                 "script line 2: no input axis named \"Joystick Mvoe X\""}));
}

}  // namespace
