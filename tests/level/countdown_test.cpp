// The level countdown: ticks, display forms, beeps, the time-out, freezing.
#include "level_fixture.h"

namespace level_test {
namespace {

// Game times at which the sound manager started its beep clip.
class BeepLog {
public:
    // Call it after every step. A changed generation marks a new start, so a beep that is still
    // sounding is not noted twice, and times are rounded, so a beep at 6.02 s is noted as 6.
    void Watch() {
        AudioSource* one = SoundManager::instance->SoundAudioSourceOne;
        if (one->playGeneration() != generation_ && one->clip == SoundManager::instance->beep)
            times.push_back(static_cast<int>(std::lround(Time::time())));
        // Taken over for other clips too, so that the start of a different sound is not looked at
        // again later.
        generation_ = one->playGeneration();
    }
    std::vector<int> times;

private:
    uint64_t generation_ = 0;
};

// Keeps the beeps and the texts seen so far for the whole test, so several RunUntil calls add to
// the same record.
class Countdown : public LevelTest {
protected:
    TimeScript& timer() { return *model().timerScript; }
    // Steps to the given game time, noting beeps and the text after every tick.
    void RunUntil(double t) {
        // The small margin keeps rounding in the summed frame times from causing one step too
        // many.
        while (Time::time() < t - 1e-6) {
            h.Step();
            beeps.Watch();
            const std::string& s = gsh().timerText->text;
            // A text is added only when it differs from the last one, so the list shows the order
            // of changes and not one entry per frame.
            if (texts.empty() || texts.back() != s) texts.push_back(s);
        }
    }
    BeepLog beeps;
    std::vector<std::string> texts;
};

TEST_F(Countdown, TicksEverySecondBeepsAtTheStartAndInTheLastSecondsAndFailsAtZero) {
    Play(0, 1);  // ten seconds, plain
    // Stops just short of the last tick, while the text is still 1.
    RunUntil(9.9);
    EXPECT_EQ(texts, (std::vector<std::string>{"10", "9", "8", "7", "6", "5", "4", "3", "2", "1"}));
    EXPECT_EQ(gsh().timerText->color, (Color{1, 0.15f, 0.1f, 1})) << "red below five";
    EXPECT_FALSE(gsh().levelCompleteFailEvent);
    RunUntil(10.6);
    // The first tick leaves 9 at 1 s, so the value is 4 at 6 s, the first below five, and 0 at 10
    // s, which still beeps.
    EXPECT_EQ(beeps.times, (std::vector<int>{1, 2, 6, 7, 8, 9, 10})) << "two start beeps, then one a second below five";
    EXPECT_EQ(texts.back(), "0");
    EXPECT_TRUE(timer().Stop);
    ASSERT_TRUE(Shown("Dialog Canvas/Level Failed"));
    EXPECT_EQ(h.TextAt("Dialog Canvas/Level Failed/Reason"), "YOU RAN OUT OF TIME!");
    EXPECT_FALSE(gsh().timerText->gameObject()->parent()->activeSelf()) << "the timer panel hides";
}

TEST_F(Countdown, BlinksHalfASecondOnHalfASecondOff) {
    Play(0, 1);
    h.Step();
    GameObject* text = gsh().timerText->gameObject();
    std::vector<bool> shown;
    // Samples fall in the middle of each half second, at 0.25, 0.75 and so on to 2.25, well away
    // from the moments of change.
    for (double t = 0.25; t < 2.3; t += 0.5) {
        // Steps by what is left to the sample time, so the rounding of single frames does not add
        // up.
        h.StepSeconds(t - Time::time());
        shown.push_back(text->activeSelf());
    }
    EXPECT_EQ(shown, (std::vector<bool>{true, false, true, false, true}));
}

TEST_F(Countdown, ADelayedHuntStartsTheCountdownWhichShowsMinutesAndSeconds) {
    Play(0, 2);  // 65 s, minutes and seconds, delayed hunt
    h.StepSeconds(6);
    EXPECT_FALSE(timer().enabled());
    EXPECT_EQ(timer().TimerVal, 65.f) << "no countdown before the hunt";
    ASSERT_TRUE(h.Press("Dialog Canvas/Objective Dialog/OK"));
    // 1.9 s and then 0.2 s more enclose the delay of two seconds between the OK and the start of
    // the hunt.
    h.StepSeconds(1.9);
    EXPECT_FALSE(timer().enabled());
    EXPECT_FALSE(model().enemies.front()->huntPlayer);
    h.StepSeconds(0.2);
    EXPECT_TRUE(timer().enabled());
    EXPECT_TRUE(model().enemies.front()->huntPlayer) << "the delayed hunters hunt";
    ASSERT_EQ(model().enemies.size(), 1u) << "only the enemies listed";
    h.StepSeconds(0.1);
    // Until the first tick the text is the plain number of seconds; the minutes form comes with
    // the tick to 64, which is 1 minute and 4 seconds.
    EXPECT_EQ(gsh().timerText->text, "65");
    h.StepSeconds(1);
    EXPECT_EQ(gsh().timerText->text, "01:04");
    // Both parts are filled up to two digits.
    EXPECT_EQ(TimeScript::MinutesSecondsText(2, 5), "02:05");
}

TEST_F(Countdown, AWinWithTimeLeftFreezesItButTheTextKeepsBlinking) {
    Play(0, 1);
    StartPlaying();
    Kill(2);
    h.StepSeconds(2.1);
    ASSERT_TRUE(Shown("Dialog Canvas/Level Complete"));
    EXPECT_TRUE(timer().Stop);
    const float left = timer().TimerVal;
    const std::string text = gsh().timerText->text;
    beeps.Watch();  // what played before the win
    beeps.times.clear();
    bool blinked = false;
    // The text flips every half second, so any later state that differs from this one shows that
    // the blinking goes on.
    const bool shownNow = gsh().timerText->gameObject()->activeSelf();
    for (int i = 0; i < 30; ++i) {
        h.Step();
        beeps.Watch();
        blinked |= gsh().timerText->gameObject()->activeSelf() != shownNow;
    }
    // At least 2.1 s have passed, so 8 more go beyond the ten seconds of this level: a countdown
    // still running would have timed out.
    RunUntil(Time::time() + 8);
    EXPECT_EQ(timer().TimerVal, left);
    EXPECT_EQ(gsh().timerText->text, text);
    EXPECT_TRUE(beeps.times.empty()) << testing::PrintToString(beeps.times);
    EXPECT_TRUE(blinked);
    EXPECT_FALSE(Shown("Dialog Canvas/Level Failed")) << "no time-out";
}

TEST_F(Countdown, APauseWithThreeSecondsLeftKeepsThemUntilResumed) {
    Play(0, 1);
    h.StepSeconds(7.2);
    // Seven ticks have passed by 7.2 s, which leaves 3 of the 10 seconds.
    ASSERT_EQ(timer().TimerVal, 3.f);
    gsh().PauseGP();
    // Real time, because the pause holds game time; six seconds are twice what the countdown has
    // left.
    h.StepRealSeconds(6);
    EXPECT_EQ(timer().TimerVal, 3.f);
    EXPECT_EQ(gsh().timerText->text, "3");
    gsh().ResumeGP();
    h.StepSeconds(0.5);
    EXPECT_EQ(timer().TimerVal, 2.f);
}

}  // namespace
}  // namespace level_test
