/*
 * Tests power bars and the chapter countdown across running, pausing, quitting and restarting, on
 * a simulated clock and an in-memory store. A test boots a harness with two scenes, moves time on,
 * then reads the timekeeper's fields, the texts on screen and the values kept through Constants.
 * The fixture's store outlives the harness, so a second Boot plays a later run of the app on the
 * first run's saved state. The expected figures rest on 120 s per bar and a maximum of eight bars.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "progression/economy_manager.h"
#include "progression/time_management.h"
#include "store/constants.h"
#include "tests/support/harness.h"

using namespace engine;
using quiver::Chapter;
using quiver::Constants;
using quiver::EconomyManager;
using quiver::TimeManagement;

namespace {

const DateTime kStart = DateTime::FromCivil(2026, 12, 23, 12, 0, 0);

// A timekeeper kept from scene 0 and, in scene 1, an economy manager holding the texts it writes.
class Timekeeper : public testing::Test {
protected:
    // Scene 0 comes first and its timekeeper has to survive the load of scene 1, since tm() is
    // used afterwards. Booting again replaces the harness but keeps the store.
    void Boot(DateTime startUtc = kStart, int chapterUnlockTime = 2) {
        testing_support::HarnessOptions o;
        o.startUtc = startUtc;
        o.store = &store;
        o.frameStep = 1.0 / 64;  // a whole number of frames per second, so waits of 1 s do not drift
        h.emplace(o);
        h->RegisterScene(0, "Start", [chapterUnlockTime] {
            GameObject::Create("Timekeeper")->AddComponent<TimeManagement>()->chapterUnlockTime = chapterUnlockTime;
        });
        h->RegisterScene(1, "Main Menu Forest", [this] {
            auto* econ = GameObject::Create("Economy")->AddComponent<EconomyManager>();
            econ->economyUI.powerTimerText = GameObject::Create("PowerTimer")->AddComponent<Text>();
            econ->economyUI.userPowerFiller = GameObject::Create("PowerFill")->AddComponent<Image>();
            for (int c = 0; c < 2; ++c) {
                auto chapter = std::make_shared<Chapter>();
                chapter->starsRequired = c == 1 ? requiredStarsOfChapter1 : 0;
                chapter->chapterLockedUIObject = GameObject::Create("Locked" + std::to_string(c));
                GameObject::Create("Text", chapter->chapterLockedUIObject)->AddComponent<Text>();
                econ->chaptersList.push_back(chapter);
                econ->chaptersList1.push_back(chapter);
                econ->chaptersList2.push_back(chapter);
                econ->economyUI.chapterTimerText.push_back(GameObject::Create("ChapterTimer" + std::to_string(c))->AddComponent<Text>());
            }
        });
        h->LoadScene(0);
        h->LoadScene(1);
    }
    TimeManagement& tm() { return *TimeManagement::instance; }
    std::string TimerText() { return h->TextAt("PowerTimer"); }
    // Leaves the app for a while: pause, the wall clock moves on, resume.
    void Away(TimeSpan span) {
        // No frame runs between the two calls, so the countdown routine takes no step and a change
        // in power comes from the pause and resume handling alone.
        h->engine().Pause();
        h->wallClock().Advance(span);
        h->engine().Resume();
    }
    // The countdown as its fields stand (the text follows at the routine's next step).
    std::string Countdown() { return TimeManagement::PowerTimerString(tm().minutes, tm().seconds); }
    // Power down to `bars` and the countdown run until it shows `display`. Reads fall half-way
    // between the once-a-second steps of the countdown.
    void RunTo(int bars, const std::string& display) {
        tm().currentUserPower = bars;
        Constants::SetUserPower(bars);
        h->StepRealSeconds(0.5);
        // From a full bar, 01:30 comes after 30 passes, before a bar is earned. The 400 passes
        // bound the wait for a display that never comes; the assertion then leaves only this
        // helper, not the calling test.
        for (int i = 0; i < 400 && TimerText() != display; ++i) h->StepRealSeconds(1);
        ASSERT_EQ(TimerText(), display);
    }

    // Declared before the harness, which is given a pointer to it: members are destroyed in
    // reverse order, so the harness goes first.
    MemoryStore store;
    // Read when scene 1 is built, so a test sets it before Boot.
    int requiredStarsOfChapter1 = 0;
    std::optional<testing_support::Harness> h;
};

TEST_F(Timekeeper, AFreshInstallIsFullAndShowsNoCountdown) {
    Boot();
    h->StepRealSeconds(1.5);
    EXPECT_EQ(tm().currentUserPower, 8);
    EXPECT_EQ(tm().maxUserPower, 8);
    EXPECT_EQ(TimerText(), "00:00");
}

TEST_F(Timekeeper, TheCountdownEarnsOneBarPer120TicksShowingEachSecond) {
    Boot();
    h->StepRealSeconds(1.5);
    tm().currentUserPower = 6;  // a level was started from 8 bars
    Constants::SetUserPower(6);
    h->StepRealSeconds(0.5);
    // Index n holds the text after n further seconds, with 120 - n seconds left: shown[59] is 61
    // s, or 01:01. The 00:00 stands for a whole second, and the step to index 121 both earns the
    // bar and shows 01:59 of the next one.
    std::vector<std::string> shown{TimerText()};
    for (int tick = 0; tick < 121; ++tick) {
        h->StepRealSeconds(1);
        shown.push_back(TimerText());
        if (tick == 118) {
            EXPECT_EQ(tm().currentUserPower, 6) << "nothing is earned before the last tick";
        }
    }
    EXPECT_EQ(shown[0], "02:00");
    EXPECT_EQ(shown[1], "01:59");
    EXPECT_EQ(shown[59], "01:01");
    EXPECT_EQ(shown[60], "01:00");
    EXPECT_EQ(shown[61], "00:59");
    EXPECT_EQ(shown[119], "00:01");
    EXPECT_EQ(shown[120], "00:00");
    EXPECT_EQ(shown[121], "01:59") << "the 120th tick earns the bar";
    EXPECT_EQ(tm().currentUserPower, 7);
    EXPECT_EQ(Constants::GetUserPower(), 7);
    EXPECT_FLOAT_EQ(h->Find("PowerFill")->GetComponent<Image>()->fillAmount, 7.f / 8.f);
}

// The rest of a bar is 120 s less the time away less the seconds already spent, and each bar
// earned adds 120 s. For 310 s that is 120 - 310 - 30 = -220, which two bars bring to 20 s. A rest
// of exactly 0 earns the bar and shows 02:00, not 00:00. A clock set back leaves more than a bar:
// 1120 s less nine bars is 40 s, and no power is lost.
TEST_F(Timekeeper, TimeAwayIsCreditedAndSplitIntoBarsAndTheCountdown) {
    struct Case {
        const char* name;
        TimeSpan away;
        int barsAfter;
        const char* shown;
    };
    // Paused at 01:30 with 6 bars: 30 s of the bar already spent.
    const Case cases[] = {
        {"200 s: 120 - 200 - 30 = -110 s, one bar and 10 s left", TimeSpan::FromSeconds(200), 7, "00:10"},
        {"a second more: 9 s left", TimeSpan::FromSeconds(201), 7, "00:09"},
        {"60 s: half a minute left", TimeSpan::FromSeconds(60), 6, "00:30"},
        {"exactly the rest of the bar: earned, a whole bar left", TimeSpan::FromSeconds(90), 7, "02:00"},
        {"5 min 10 s: two bars and 20 s", TimeSpan::FromSeconds(310), 8, "00:20"},
        {"clock set back 1030 s: no bar, 1120 s shown modulo a bar", TimeSpan::FromSeconds(-1030), 6, "00:40"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.DeleteAll();
        Boot();
        h->StepRealSeconds(1.5);
        RunTo(6, "01:30");
        Away(c.away);
        EXPECT_EQ(tm().currentUserPower, c.barsAfter);
        EXPECT_EQ(Countdown(), c.shown);
        h.reset();
    }
}

TEST_F(Timekeeper, PausingOnAFullMinuteKeepsThatMinute) {
    Boot();
    h->StepRealSeconds(1.5);
    RunTo(6, "01:00");
    // The absence is shorter than a second, so the 60 s spent and the 01:00 left must both come
    // through unchanged.
    Away(TimeSpan::FromSeconds(0.2));
    EXPECT_EQ(Constants::GetUserPowerSeconds(), 60);
    EXPECT_EQ(Countdown(), "01:00");
}

TEST_F(Timekeeper, SavingStoresTheTimeThePowerAndTheSpentSecondsAndAllowsTheBonus) {
    Boot();
    h->StepRealSeconds(1.5);
    // With 01:30 on display, 30 s of the 120 s bar are spent; that is the number stored, not the
    // 90 s left.
    RunTo(5, "01:30");
    Constants::SetDailyBonusDontShowAgain(0);
    Constants::SetGoToNextLevel(1);
    h->engine().Quit();
    EXPECT_EQ(Constants::GetUserPower(), 5);
    EXPECT_EQ(Constants::GetUserPowerSeconds(), 30);
    ASSERT_TRUE(Constants::GetTime());
    EXPECT_EQ(Constants::GetTime()->ToUniversalTime(), DateTime::UtcNow());
    EXPECT_EQ(Constants::GetDailyBonusDontShowAgain(), 1);
    EXPECT_EQ(Constants::GetGoToNextLevel(), 0);
}

TEST_F(Timekeeper, ARestartAfter17MinutesOrAnHourRefillsAtOnceAndAfterExactly16TheSplitFillsIt) {
    // Even the shortest absence, 16 minutes or 960 s, is worth eight bars, more than the six
    // missing from 2, so each case must end at the maximum.
    for (TimeSpan away : {TimeSpan::FromMinutes(17), TimeSpan::FromHours(1), TimeSpan::FromMinutes(16)}) {
        SCOPED_TRACE(away.TotalMinutes());
        store.DeleteAll();
        Boot();
        h->StepRealSeconds(1.5);
        RunTo(2, "02:00");
        h->engine().Quit();
        const DateTime closedAt = DateTime::UtcNow();
        h.reset();

        Boot(closedAt + away);
        EXPECT_EQ(tm().currentUserPower, 2) << "the credit comes with the first countdown step";
        h->StepRealSeconds(1.1);
        EXPECT_EQ(tm().currentUserPower, 8);
        EXPECT_EQ(Constants::GetUserPower(), 8);
        EXPECT_EQ(TimerText(), "00:00");
        h.reset();
    }
}

TEST_F(Timekeeper, ANewAppVersionRefillsPowerAtTheNextRefresh) {
    Boot();
    // Only the stored value changes here; RefreshData is what carries it into currentUserPower.
    Constants::SetUserPower(3);
    Constants::SetApplicationVersion("0.9");
    tm().RefreshData();
    EXPECT_EQ(tm().currentUserPower, 8);
    EXPECT_EQ(Constants::GetApplicationVersion(), Application::version());
    // The first refresh stored the running version, so the next one finds no difference and takes
    // the 3 as it stands.
    Constants::SetUserPower(3);
    tm().RefreshData();
    EXPECT_EQ(tm().currentUserPower, 3) << "the same version refills nothing";
}

TEST_F(Timekeeper, AddingBarsStopsAtTheMaximum) {
    Boot();
    tm().currentUserPower = 7;
    tm().AddUserPowerBars(8, false);
    EXPECT_EQ(tm().currentUserPower, 8);
    EXPECT_EQ(Constants::GetUserPower(), 8);
}

TEST_F(Timekeeper, TheChapterCountdownShowsHoursMinutesSecondsAndMarksTheChapterReady) {
    Boot(kStart, 125);
    // The level scene reached chapter 1's stars just now (before the app started).
    Constants::SetChapterReadyToUnlock(1, 1);
    Constants::SetSavedReadyToUnlockTime(DateTime::Now());
    Constants::SetNextChapter(1);
    Constants::SetChapterTimerStart(1);
    tm().StartChapterCountdown();
    const std::string head = "THIS CHAPTER WILL BE UNLOCKED AFTER\n";
    std::vector<std::string> shown{h->TextAt("ChapterTimer1")};
    int ticks = 0;
    // After n steps 125 - n seconds are shown, so shown[66] is 59 s and shown[125] is 00:00:00;
    // one more step clears the start flag, which makes 126. The bound of 200 ends the loop even if
    // the flag never clears.
    while (Constants::GetChapterTimerStart() == 1 && ticks < 200) {
        h->StepRealSeconds(1);
        ++ticks;
        shown.push_back(h->TextAt("ChapterTimer1"));
    }
    EXPECT_EQ(shown[0], head + "00:02:05");
    EXPECT_EQ(shown[5], head + "00:02:00");
    EXPECT_EQ(shown[6], head + "00:01:59");
    EXPECT_EQ(shown[66], head + "00:00:59");
    EXPECT_EQ(shown[ticks - 1], head + "00:00:00");
    EXPECT_EQ(ticks, 126) << "it ends on the tick after 00:00:00";
    EXPECT_EQ(Constants::GetChapterReadyToUnlock(1), 1);
    EXPECT_EQ(Constants::GetChapterTimerStart(), 0);
}

TEST_F(Timekeeper, ACountdownThatRanOutWhileClosedEndsAtStartUp) {
    {
        testing_support::HarnessOptions o;
        o.store = &store;
        // The block ends this harness before Boot makes its own; what was saved stays in the
        // store.
        testing_support::Harness once(o);  // the run in which the level reached chapter 1's stars
        Constants::SetNextChapter(1);
        Constants::SetChapterTimerStart(1);
        Constants::SetSavedReadyToUnlockTime(DateTime::Now());
    }
    Boot(kStart + TimeSpan::FromMinutes(10), 125);
    EXPECT_TRUE(tm().chapterTimerOnce);
    h->StepRealSeconds(1.2);
    EXPECT_EQ(Constants::GetChapterReadyToUnlock(1), 1);
    EXPECT_EQ(Constants::GetChapterTimerStart(), 0);
}

TEST_F(Timekeeper, TooFewStarsInThePreviousChapterStopTheCountdownWithTheRequirement) {
    requiredStarsOfChapter1 = 5;
    Boot(kStart, 125);
    Constants::SetSavedReadyToUnlockTime(DateTime::Now());
    Constants::SetNextChapter(1);
    Constants::SetChapterTimerStart(1);
    tm().StartChapterCountdown();
    EXPECT_EQ(h->TextAt("Locked1/Text"), "UNLOCK THIS CHAPTER BY EARNING ATLEAST 5 STARS IN THE PREVIOUS CHAPTER.");
    // 200 s is well past the 125 s countdown, so one still running would have unlocked the chapter
    // by now.
    h->StepRealSeconds(200);
    EXPECT_EQ(Constants::GetChapterTimerStart(), 1) << "the countdown ended without unlocking";
    EXPECT_EQ(Constants::GetChapterReadyToUnlock(1), 0);
}

TEST_F(Timekeeper, ASecondTimekeeperDestroysItself) {
    Boot();
    TimeManagement* first = &tm();
    auto* second = GameObject::Create("Second")->AddComponent<TimeManagement>();
    // The Ref turns false once its component is destroyed, while the plain pointer must not be
    // used after the step.
    Ref<TimeManagement> secondRef = second;
    h->Step();
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(TimeManagement::instance.get(), first);
}

}  // namespace
