// The level's course: start, the ways it ends and their texts, the hint rotation, pausing.
#include "level_fixture.h"
#include "platform/engine/cursor.h"

namespace level_test {
namespace {

TEST_F(LevelTest, TheStartCoversTheObjectiveDialogWithTheLoadingPanelAndTypesTheMission) {
    // Has to be set before Play, because the scene's builder reads it to decide whether to create
    // the recording hub.
    withHub = true;
    // The menu would have stored this card before loading the level, so it is written before Play.
    // The first objective carries no amount; the 80 and the 3 turn up in the star texts below.
    PrepareCard(0, {{{{ObjectiveCategory::MissionClear, 0}, {ObjectiveCategory::Accuracy, 80}, {ObjectiveCategory::Headshot, 3}}},
                    100, 1, 20, "Clear the camp."});
    Play(0, 0);
    EXPECT_TRUE(Shown("Dialog Canvas/Loading"));
    EXPECT_EQ(PlayerPrefs::GetInt("Coming_From_OtherScene"), 1);
    EXPECT_EQ(hub->events, std::vector<std::string>{"Chapter 1Level0"});
    // The HUD keeps the card's own spelling, while the dialog further down types the same sentence
    // in capitals.
    EXPECT_EQ(h.TextAt("Main Canvas/HUD/Objective/Line"), "Clear the camp.");
    EXPECT_EQ(h.TextAt("Main Canvas/HUD/Targets/Count"), "0 / 3");

    h.StepSeconds(0.45);
    const std::string sentence = "Dialog Canvas/Objective Dialog/Mission/Sentence";
    EXPECT_EQ(h.TextAt(sentence), "") << "the typing starts after half a second";
    // This brings the clock to about 0.55 s, a few frames after the typing began, so only the
    // first letters can be there.
    h.StepSeconds(0.1);
    EXPECT_GT(h.TextAt(sentence).size(), 0u);
    EXPECT_LT(h.TextAt(sentence).size(), 6u) << "one letter per frame";
    // The sentence has 15 characters; at one per frame a full second is more than enough.
    h.StepSeconds(1);
    EXPECT_EQ(h.TextAt(sentence), "CLEAR THE CAMP.");
    EXPECT_EQ(h.TextAt("Dialog Canvas/Objective Dialog/Stars/Star 2/Text"), "HIT ACCURACY ABOVE 80%");
    EXPECT_EQ(h.TextAt("Dialog Canvas/Objective Dialog/Stars/Star 3/Text"), "3 HEADSHOTS");
    EXPECT_EQ(h.TextAt("Dialog Canvas/Objective Dialog/Hint"), "HINT: AIM FOR THE HEAD.");
    EXPECT_EQ(h.TextAt("Dialog Canvas/Objective Dialog/Counts/Arrows"), "5");
    EXPECT_EQ(h.TextAt("Dialog Canvas/Objective Dialog/Counts/Targets"), "3");
    EXPECT_EQ(objective().objectiveStarsPausedText.at(2)->text, "3 HEADSHOTS") << "the pause dialog's list";

    // 0.45 + 0.1 + 1 + 3.5 makes 5.05 s, just past the panel's 5 s.
    h.StepSeconds(3.5);
    EXPECT_FALSE(Shown("Dialog Canvas/Loading")) << "the loading panel stays 5 s";
    // Until OK is pressed arrows cost nothing and the player cannot be hurt; the press ends both
    // at once, with no frame in between.
    EXPECT_TRUE(model().isUnlimitedArrow);
    EXPECT_TRUE(gsh().player->invulnerable);
    ASSERT_TRUE(h.Press("Dialog Canvas/Objective Dialog/OK"));
    EXPECT_FALSE(Shown("Dialog Canvas/Objective Dialog"));
    EXPECT_FALSE(model().isUnlimitedArrow);
    EXPECT_FALSE(gsh().player->invulnerable);
    EXPECT_EQ(gsh().player->blockState, 0);
}

// Every way the level ends, and what the end dialog then says.
enum class Cause { AllTargetsDown, TimeOut, ScriptedFail, EnemyBlows };
struct EndCase {
    const char* name;
    Cause cause;
    // Chooses the level to play, the dialog to look for and which of the ads must follow.
    bool complete;
    double after;  // game seconds from the cause to the dialog
    // Compared only for a fail; a win leaves it empty.
    const char* text;
};

// Has to match the first entry of the level's hints: SetUp puts the rotation back to -1, so the
// first fail of a test shows entry 0.
constexpr const char* kFirstHint = "Arrows drop over distance: aim a little above far targets.";

class LevelEnds : public LevelTest, public testing::WithParamInterface<EndCase> {};

TEST_P(LevelEnds, ShowTheirDialogWithItsText) {
    const EndCase& c = GetParam();
    withHub = true;
    // Wins are played on level 0 with its three targets, fails on level 1, which has the
    // countdown.
    Play(0, c.complete ? 0 : 1);
    StartPlaying();
    switch (c.cause) {
        case Cause::AllTargetsDown: Kill(3); break;
        // StartPlaying has already used 5.7 s, so five more reach 10.7 s.
        case Cause::TimeOut: h.StepSeconds(5); break;  // the fixture's countdown runs out at 10 s
        case Cause::ScriptedFail: gsh().PlayerDied(); break;
        case Cause::EnemyBlows: gsh().player->ApplyDamage(99.5f); break;
    }
    const char* dialog = c.complete ? "Dialog Canvas/Level Complete" : "Dialog Canvas/Level Failed";
    // A delay of 0 means the dialog opens with its cause, so there is no earlier moment to check.
    // With a delay of 2 the dialog must be absent at 1.9 s and present at 2.1 s.
    if (c.after > 0) {
        h.StepSeconds(c.after - 0.1);
        EXPECT_FALSE(Shown(dialog)) << c.name;
    }
    h.StepSeconds(0.2);
    ASSERT_TRUE(Shown(dialog)) << c.name;
    EXPECT_TRUE(gsh().levelCompleteFailEvent);
    EXPECT_FALSE(Shown("Main Canvas/HUD")) << "the gameplay controls hide";
    EXPECT_EQ(model().gameObject()->activeSelf(), false) << "the level's root hides";
    if (!c.complete) {
        EXPECT_EQ(h.TextAt("Dialog Canvas/Level Failed/Reason"), c.text) << c.name;
    }
    EXPECT_EQ(hub->events.back(), c.complete ? "Chapter 1Level0" : "Chapter 1Level1");
    // The interstitial after a fail comes with a delay, so the counts are read only after a
    // further real second.
    h.StepRealSeconds(1);
    EXPECT_EQ(hub->interstitials, c.complete ? 0 : 1) << "a delayed interstitial follows a fail";
    EXPECT_EQ(hub->offers, c.complete ? std::vector<std::string>{"GET 2X COINS"} : std::vector<std::string>{})
        << "a rewarded interstitial is offered after a win";
}

INSTANTIATE_TEST_SUITE_P(Paths, LevelEnds,
                         testing::Values(EndCase{"AllTargetsDown", Cause::AllTargetsDown, true, 2, ""},
                                         EndCase{"TimeOut", Cause::TimeOut, false, 0, "YOU RAN OUT OF TIME!"},
                                         EndCase{"ScriptedFail", Cause::ScriptedFail, false, 2, kFirstHint},
                                         EndCase{"EnemyBlows", Cause::EnemyBlows, false, 0, kFirstHint}),
                         [](const testing::TestParamInfo<EndCase>& i) { return std::string(i.param.name); });

TEST_F(LevelTest, TheFirstEndWinsAndAFourthKillChangesNothing) {
    Play(0, 0);
    StartPlaying();
    Kill(3);
    h.StepSeconds(2.1);
    ASSERT_TRUE(Shown("Dialog Canvas/Level Complete"));
    // Read after the win has paid out, so any later change would be a second reward.
    const int cash = Constants::GetCoins();
    Kill(1);  // a ragdolled body counted again
    gsh().level_fail_dailoug(true);
    gsh().PlayerDied();
    // Longer than the 2 s between a death and its dialog, so a fail still under way would have
    // shown by now.
    h.StepSeconds(2.5);
    EXPECT_FALSE(Shown("Dialog Canvas/Level Failed"));
    EXPECT_EQ(Constants::GetCoins(), cash) << "no second completion";
    // The counter itself goes on past the total; only the ending is not repeated.
    EXPECT_EQ(gsh().TargetsKilled->text, "4 / 3");
}

TEST_F(LevelTest, HintsRotateThroughTheAppRunAcrossLevels) {
    std::vector<std::string> shown;
    // Eight fails against six hints take the rotation past its end: the seventh shows the first
    // hint again and the eighth the second. The index is static and outlives each reload of the
    // scene.
    for (int run = 0; run < 8; ++run) {
        Play(0, 0);
        StartPlaying();
        gsh().level_fail_dailoug(false);
        shown.push_back(h.TextAt("Dialog Canvas/Level Failed/Reason"));
    }
    const auto& hints = gsh().gameHints;
    ASSERT_EQ(hints.size(), 6u);
    for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i], hints[i % hints.size()]) << "fail " << i;
}

TEST_F(LevelTest, TheBackKeyUnderTheLoadingPanelPausesNothing) {
    Play(0, 0);
    // One frame with the key down and one with it up, so that each call is a single press and the
    // next call is a new one.
    auto back = [this] {
        h.input().SetKey(KeyCode::Escape, true);
        h.Step();
        h.input().SetKey(KeyCode::Escape, false);
        h.Step();
    };
    h.StepSeconds(1);
    ASSERT_TRUE(Shown("Dialog Canvas/Loading"));
    back();
    EXPECT_FALSE(Shown("Dialog Canvas/Pause"));
    // Together with the second and the frames above this passes 5 s, so a pause that had only been
    // put off would now be visible.
    h.StepSeconds(4.5);
    ASSERT_FALSE(Shown("Dialog Canvas/Loading"));
    EXPECT_FALSE(Shown("Dialog Canvas/Pause")) << "no pause waits under the panel";
    EXPECT_EQ(Time::timeScale(), 1.f);
    back();
    EXPECT_TRUE(Shown("Dialog Canvas/Pause")) << "once the panel lifts the back key pauses";
}

TEST_F(LevelTest, BackDuringTheEndingWaitPausesAndTheDialogFollowsOnResume) {
    withHub = true;
    Play(0, 0);
    StartPlaying();
    Kill(3);
    // A quarter of the 2 s wait is over when the pause begins. The rest must survive the pause,
    // which is why 1.6 s after the resume is enough for the dialog.
    h.StepSeconds(0.5);
    h.input().SetKey(KeyCode::Escape, true);
    h.Step();
    h.input().SetKey(KeyCode::Escape, false);
    EXPECT_TRUE(Shown("Dialog Canvas/Pause"));
    // Far longer than the wait that is left, so a wait running on real time would have ended here.
    h.StepRealSeconds(5);
    EXPECT_FALSE(Shown("Dialog Canvas/Level Complete")) << "play is frozen";
    EXPECT_LT(Time::timeScale(), 0.001f);
    gsh().PauseGP();  // pausing twice asks for one interstitial
    h.StepRealSeconds(1);
    EXPECT_EQ(hub->interstitials, 1);
    ASSERT_TRUE(h.Press("Dialog Canvas/Pause/Resume"));
    EXPECT_EQ(Time::timeScale(), 1.f);
    h.StepSeconds(1.6);
    EXPECT_TRUE(Shown("Dialog Canvas/Level Complete"));
    EXPECT_EQ(Time::timeScale(), 1.f) << "no time stop left over from the pauses";
}

TEST_F(LevelTest, AResumeRightAfterAPauseLeavesTheGameRunning) {
    Play(0, 0);
    StartPlaying();
    gsh().PauseGP();
    // The resume comes soon after the pause, before the delayed stop of the clock need have taken
    // hold. A stop left pending would show within the 2 s that follow the resume.
    h.StepSeconds(0.2);
    gsh().ResumeGP();
    h.StepSeconds(2);
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_FALSE(Shown("Dialog Canvas/Pause"));
}

TEST_F(LevelTest, TheKitReportsKillsHeadShotsShotsAndDamageThroughTheHooks) {
    Play(0, 0);
    StartPlaying();
    auto enemies = EnemiesOf(model());
    ASSERT_EQ(enemies.size(), 3u);
    // The hooks are called directly, as the kit calls them, so no bow has to be drawn.
    fps::GameHooks().ShotFired();
    EXPECT_EQ(objective().bulletsFired, 1);
    // A head shot through the kit's own hit zone.
    fps::HitZone* head = HeadOf(*enemies[1]);
    ASSERT_NE(head, nullptr);
    // One hit on the head has to do four things: count a head shot, record the enemy's id, lower
    // the remaining targets from 3 to 2 and show the head shot sign.
    EXPECT_TRUE(head->Hit(200, {0, 0, 1}, {}, nullptr, true, false));
    EXPECT_EQ(objective().headshotCount, 1);
    EXPECT_EQ(model().currentEnemyID, 1);
    EXPECT_EQ(model().RemainingNoEnemies, 2);
    EXPECT_TRUE(Shown("Main Canvas/Head Shot"));
    h.StepRealSeconds(1.1);
    EXPECT_FALSE(Shown("Main Canvas/Head Shot")) << "shown for 1 s";
    EXPECT_FALSE(fps::GameHooks().UnlimitedArrows());
    EXPECT_EQ(fps::GameHooks().RemainingTargets(), 2);
}

}  // namespace
}  // namespace level_test

namespace level_test {
TEST_F(LevelTest, TheMouseIsCapturedOnlyWhileTheLevelIsInPlay) {
    Play(0, 0);
    h.Step();
    EXPECT_FALSE(Cursor::locked()) << "loading panel";
    StartPlaying();
    EXPECT_TRUE(Cursor::locked());
    gsh().PauseGP();
    // A frame runs between a change and the check, so the capture need not follow within the call
    // itself.
    h.Step();
    EXPECT_FALSE(Cursor::locked()) << "pause dialog";
    gsh().ResumeGP();
    h.StepRealSeconds(0.6);
    EXPECT_TRUE(Cursor::locked());
    gsh().level_fail_dailoug(false);
    h.Step();
    EXPECT_FALSE(Cursor::locked()) << "fail dialog";
}
}  // namespace level_test
