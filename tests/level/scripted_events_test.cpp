// The scripted parts of levels: the marked position and the drones, enemy groups, the kill shot,
// the knock-down, action zones and the hunting alarm.
#include "level/drone.h"
#include "level/level_triggers.h"
#include "level/ragdoll_activator.h"
#include "level_fixture.h"

namespace level_test {
namespace {

// Plays the scripted events of single levels and checks when they happen and what they count. A
// test loads a level with Play, sets off its event by moving the player, hitting an object or
// calling a kit hook, and then steps game or real time to just before and just after the expected
// moment. Objects are found by paths built from the mode and level, so the path helpers work after
// Play has chosen them. The number of remaining targets links most events: it brings enemies,
// allows the kill shot and ends the level.
class Scripted : public LevelTest {
protected:
    // Walks the player onto the level's marked position (the physics reports the trigger).
    void ReachDestination() {
        GameObject* spot = h.Find(("Level " + Tag() + "/Destination").c_str());
        // A failed ASSERT here leaves this helper and not the test that called it, so the checks
        // after the call still run.
        ASSERT_NE(spot, nullptr);
        gsh().player->transform().SetPosition(spot->transform().position());
        h.Step(3);
    }
    // Object names count levels from one while selectedLevel counts from zero: mode 0 with level 3
    // gives "0-4".
    std::string Tag() { return std::to_string(Constants::Mode) + "-" + std::to_string(gsh().selectedLevel + 1); }
    // Gives null when the drone can't be found, which is how the test sees that it is still
    // hidden.
    Drone* DroneNumber(int n) {
        GameObject* g = h.Find(("Env " + Tag() + "/Drone " + std::to_string(n)).c_str());
        return g ? g->GetComponent<Drone>() : nullptr;
    }
};

struct DroneCase {
    int mode, level;
    // The target count at the start, before a drone is hit; gun levels count each drone as two.
    int targets;
    bool viaMetalHit;  // a gun shot on the drone's metal, through the kit
    // Whether the joystick and the Run button show after arrival. The Fire button shows in both
    // cases.
    bool controlsAfter;
};

class Drones : public Scripted, public testing::WithParamInterface<DroneCase> {};

TEST_P(Drones, ComeAtTheMarkedPositionCountOnceEachAndDoubleInGunLevels) {
    const DroneCase& c = GetParam();
    Play(c.mode, c.level);
    StartPlaying();
    EXPECT_EQ(DroneNumber(1), nullptr) << "hidden until the player gets there";
    ReachDestination();
    Drone* one = DroneNumber(1);
    Drone* two = DroneNumber(2);
    ASSERT_TRUE(one && two);
    EXPECT_EQ(h.Find(("Level " + Tag() + "/Destination").c_str()), nullptr) << "the marker goes";
    EXPECT_EQ(h.Find(("Level " + Tag() + "/Way Markers").c_str()), nullptr);
    EXPECT_TRUE(Shown("Main Canvas/Controls/Fire"));
    EXPECT_EQ(Shown("Main Canvas/Controls/Joystick"), c.controlsAfter);
    EXPECT_EQ(Shown("Main Canvas/Controls/Run"), c.controlsAfter);

    // Both cases end at the same number: the bow level goes 4, 3, 2 and the gun level 6, 4, 2. Two
    // remaining targets is the state that brings the hidden enemies.
    const int perDrone = c.mode == 1 ? 2 : 1;
    // Takes either the kit's metal hook, as a bullet would, or the drone's own method. The counts
    // must come out the same whichever way the hit arrives.
    auto hit = [&](Drone* d) {
        if (c.viaMetalHit)
            fps::GameHooks().MetalHit(*d->gameObject());
        else
            d->Destroy_Drone();
    };
    hit(one);
    // Drone two took off later, so a hook that looked up the latest drone instead of the one
    // passed in would mark the wrong one.
    EXPECT_FALSE(two->once) << "the drone hit goes down, not the one that took off last";
    EXPECT_EQ(model().RemainingNoEnemies, c.targets - perDrone);
    EXPECT_EQ(h.TextAt("Main Canvas/HUD/Targets/Count"), std::to_string(perDrone) + " / " + std::to_string(c.targets));
    EXPECT_NE(one->GetComponent<Rigidbody>(), nullptr) << "it falls";
    hit(one);
    EXPECT_EQ(model().RemainingNoEnemies, c.targets - perDrone) << "a second hit counts nothing";
    EXPECT_TRUE(one->destruction->enabled()) << "it blows up instead";
    // After one drone the count is still above two, so the enemies must not have come yet.
    EXPECT_EQ(h.Find(("Env " + Tag() + "/Enemies/Enemy 0").c_str()), nullptr);
    hit(two);
    EXPECT_EQ(model().RemainingNoEnemies, 2);
    EXPECT_NE(h.Find(("Env " + Tag() + "/Enemies/Enemy 0").c_str()), nullptr) << "two targets left: the rest come";
    EXPECT_NE(h.Find(("Env " + Tag() + "/Enemies/Enemy 1").c_str()), nullptr);
    h.StepSeconds(2.1);
    EXPECT_FALSE(one->gameObject()->activeSelf()) << "gone 2 s after the hit";
}

INSTANTIATE_TEST_SUITE_P(Modes, Drones,
                         testing::Values(DroneCase{0, 4, 4, false, true},  // bow level: one target each
                                         DroneCase{1, 0, 6, true, false}));  // gun level: two each; joystick kept off

TEST_F(Scripted, EnemyGroupsComeOneSecondAfterTheStartAndAfterEveryEvenKill) {
    Play(0, 3);  // three groups of two, one second apart
    auto shown = [&](int group) { return Shown(("Env 0-4/Enemies/Group " + std::to_string(group)).c_str()); };
    // The first group's second runs from the loading of the level, before StartPlaying. The checks
    // at 0.9 s and 1.1 s enclose it.
    h.StepRealSeconds(0.9);
    EXPECT_FALSE(shown(1));
    h.StepRealSeconds(0.2);
    EXPECT_TRUE(shown(1));
    StartPlaying();
    Kill(1);
    // Waits longer than a group's delay, so a group wrongly called by the odd kill would already
    // have appeared.
    h.StepRealSeconds(1.5);
    EXPECT_FALSE(shown(2)) << "odd kills bring nothing";
    Kill(1);
    h.StepRealSeconds(0.9);
    EXPECT_FALSE(shown(2));
    h.StepRealSeconds(0.2);
    EXPECT_TRUE(shown(2));
    Kill(1);
    h.StepRealSeconds(1.5);
    EXPECT_FALSE(shown(3));
    Kill(1);
    h.StepRealSeconds(1.1);
    EXPECT_TRUE(shown(3));
    Kill(2);
    h.StepRealSeconds(2.1);
    EXPECT_TRUE(gsh().level_complete->activeSelf()) << "six kills: the level is won";
}

TEST_F(Scripted, TheKillShotOnTheLastTargetPlaysInSlowMotion) {
    Play(0, 0);
    StartPlaying();
    auto enemies = EnemiesOf(model());
    // Enemies 0 and 2 die first, which leaves enemy 1 as the last target. The hook starts the slow
    // motion when one target remains.
    enemies[0]->ApplyDamage(500, {}, {}, nullptr, true, false);
    enemies[2]->ApplyDamage(500, {}, {}, nullptr, true, false);
    ASSERT_EQ(model().RemainingNoEnemies, 1);

    // An arrow with its follow camera, as the kit's arrow carries one.
    GameObject* arrow = GameObject::Create("Arrow");
    GameObject* camObject = GameObject::Create("Arrow Camera", arrow);
    camObject->AddComponent<Camera>();
    auto* follow = camObject->AddComponent<fps::SmoothFollow>();
    // Hidden at first, so finding it active later proves that the kill shot opened it.
    camObject->SetActive(false);
    fps::GameHooks().LastArrowLookAhead(*follow, *enemies[1]->gameObject());

    EXPECT_EQ(Time::timeScale(), 0.4f);
    // The fixed step shrinks with the time scale, 0.02 × 0.4 = 0.008, so physics keeps its usual
    // number of steps per real second and slow motion stays smooth.
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.008f);
    EXPECT_TRUE(camObject->activeSelf());
    EXPECT_FALSE(follow->enabled());
    EXPECT_EQ(follow->target.get(), enemies[1]->gameObject());
    EXPECT_EQ(gsh().player->cameraController->farClipDistance(), 10.f);

    // The sequence runs in real time, since game time passes at 0.4 of its speed. The waits add up
    // to 1.55, 1.65, 1.75, 1.85 and 2.1 s, each falling between two events: the camera let go at
    // 1.6, the kill at 1.7, normal speed at 1.8 and the follow script on again by 2.1.
    h.StepRealSeconds(1.55);
    EXPECT_EQ(camObject->parent(), arrow);
    h.StepRealSeconds(0.1);
    EXPECT_EQ(camObject->parent(), nullptr) << "the camera stays where it is at 1.6 s";
    EXPECT_FALSE(enemies[1]->dead());
    h.StepRealSeconds(0.1);
    EXPECT_TRUE(enemies[1]->dead()) << "the kill 0.1 s later";
    EXPECT_EQ(model().RemainingNoEnemies, 0);
    EXPECT_EQ(Time::timeScale(), 0.4f);
    h.StepRealSeconds(0.1);
    EXPECT_EQ(Time::timeScale(), 1.f) << "normal speed another 0.1 s later";
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
    EXPECT_FALSE(follow->enabled());
    h.StepRealSeconds(0.25);
    EXPECT_TRUE(follow->enabled());
    EXPECT_EQ(gsh().player->cameraController->farClipDistance(), 10.f) << "for the rest of the level";
}

TEST_F(Scripted, NoKillShotWhileMoreThanOneTargetStands) {
    Play(0, 0);
    StartPlaying();
    GameObject* cam = GameObject::Create("Arrow Camera");
    auto* follow = cam->AddComponent<fps::SmoothFollow>();
    // Three targets stand, so the same hook must leave the time scale alone.
    fps::GameHooks().LastArrowLookAhead(*follow, *EnemiesOf(model())[0]->gameObject());
    EXPECT_EQ(Time::timeScale(), 1.f);
}

TEST_F(Scripted, AKnockDownCountsEveryStandingEnemyOnce) {
    Play(0, 6);  // three enemies under a hanging log
    StartPlaying();
    auto enemies = EnemiesOf(model());
    // Has to come before the first collision, because the log gathers the standing enemies when it
    // is hit.
    enemies[2]->gameObject()->SetActive(false);  // hidden enemies are not collected
    auto* log = h.Find("Level 0-7/Log Frame/Knock-down Log")->GetComponent<RagdollActivator>();
    log->OnCollisionEnter(Collision{});
    // The second collision must add nothing: two enemies fall and the count is 2, not 4, with 1 of
    // the 3 targets remaining.
    log->OnCollisionEnter(Collision{});
    EXPECT_TRUE(enemies[0]->ragdolled());
    EXPECT_TRUE(enemies[1]->ragdolled());
    EXPECT_FALSE(enemies[2]->ragdolled());
    EXPECT_EQ(objective().enemiesKilled, 2);
    EXPECT_EQ(model().RemainingNoEnemies, 1);
}

TEST_F(Scripted, AnActionZoneShowsItsButtonWhileThePlayerStandsInIt) {
    Play(0, 5);  // a zone whose action loses the level
    StartPlaying();
    GameObject* zone = h.Find("Level 0-6/Action Zone");
    ASSERT_NE(zone, nullptr);
    EXPECT_FALSE(Shown("Main Canvas/Controls/Actions/Action"));
    // Kept so the player can be put back outside the zone, which is what makes the button go away
    // again.
    const Vector3 start = gsh().player->transform().position();
    gsh().player->transform().SetPosition(zone->transform().position());
    h.Step(3);
    EXPECT_TRUE(Shown("Main Canvas/Controls/Actions/Action"));
    EXPECT_FALSE(zone->GetComponent<MeshRenderer>()->enabled());
    gsh().player->transform().SetPosition(start);
    h.Step(3);
    EXPECT_FALSE(Shown("Main Canvas/Controls/Actions/Action"));
    EXPECT_TRUE(zone->GetComponent<MeshRenderer>()->enabled());

    gsh().player->transform().SetPosition(zone->transform().position());
    h.Step(3);
    // The type is changed on a zone the player already stands in, so the press must act on the
    // type it finds at that moment. With Stay the wait of 2.5 s outlasts the 2 s a fail takes;
    // with Fail the same button then loses the level.
    zone->GetComponent<LevelTriggers>()->type = TypeOfTrigger::Stay;
    ASSERT_TRUE(h.Press("Main Canvas/Controls/Actions/Action"));
    h.StepSeconds(2.5);
    EXPECT_FALSE(gsh().levelCompleteFailEvent) << "a zone to stay in does nothing";
    zone->GetComponent<LevelTriggers>()->type = TypeOfTrigger::Fail;
    ASSERT_TRUE(h.Press("Main Canvas/Controls/Actions/Action"));
    h.StepSeconds(2.1);
    EXPECT_TRUE(Shown("Dialog Canvas/Level Failed"));
}

TEST_F(Scripted, OnAHuntingLevelTheFirstEnemysDeathAlertsTheOthers) {
    Play(0, 5);
    StartPlaying();
    auto enemies = EnemiesOf(model());
    // Enemy 1 has to die before enemy 0. In the other order enemy 2 would already be hunting, and
    // the test could not tell whose death had alerted it.
    enemies[1]->ApplyDamage(500, {}, {}, nullptr, false, false);
    EXPECT_FALSE(enemies[2]->ai()->huntPlayer) << "another enemy's death alerts nobody";
    enemies[0]->ApplyDamage(500, {}, {}, nullptr, false, false);
    EXPECT_TRUE(enemies[2]->ai()->huntPlayer);
}

}  // namespace
}  // namespace level_test
