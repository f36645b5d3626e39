/*
 * Starts coroutines on a component and checks when they resume and what ends them. Runner's
 * routines write to a journal around their waits, and the Routines fixture steps a harness engine
 * so each test can compare the journal with the lines it expects. A started routine runs at once
 * up to its first wait and goes on only inside stepped frames, so the order of starts, state
 * changes and steps within a test matters.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/core/probe.h"
#include "tests/support/harness.h"

using namespace engine;
using core_tests::Journal;
using testing::ElementsAre;

namespace {

class Runner : public Component {
public:
    explicit Runner(Journal& j) : journal(j) {}
    Journal& journal;

    Routine GameTimer(double seconds, std::string label) {
        // Comes before the wait, so the line is in the journal as soon as StartRoutine returns,
        // without a step.
        journal.Add(label + " started");
        co_await WaitForSeconds(seconds);
        journal.Add(label + " done");
    }
    Routine RealTimer(double seconds, std::string label) {
        co_await WaitForSecondsRealtime(seconds);
        journal.Add(label + " done");
    }
    Routine Frames(int n) {
        for (int i = 0; i < n; ++i) {
            journal.Add("frame " + std::to_string(Time::frameCount()));
            co_await NextFrame();
        }
    }
    // The flag is read through a reference on later frames, so the caller's variable must outlive
    // the routine.
    Routine Until(const bool& flag) {
        co_await WaitUntil([&] { return flag; });
        journal.Add("condition met");
    }
    Routine Throws() {
        co_await NextFrame();
        throw std::runtime_error("boom");
    }
};

class Routines : public testing::Test {
protected:
    void SetUp() override {
        h.RegisterScene(0, "s", [] {});
        h.RegisterScene(1, "t", [] {});
        h.LoadScene(0);
        // Created after the load, so the object belongs to scene 0 and goes with it when a test
        // loads scene 1.
        obj = GameObject::Create("Runner");
        runner = obj->AddComponent<Runner>(j);
    }
    Journal j;  // outlives the engine, whose shutdown still writes to it
    testing_support::Harness h;
    GameObject* obj = nullptr;
    Runner* runner = nullptr;
};

TEST_F(Routines, RunToTheFirstWaitAtOnceAndResumeAfterUpdate) {
    struct Mark : Component {
        Journal* j;
        void Update() override { j->Add("update"); }
    };
    obj->AddComponent<Mark>()->j = &j;
    runner->StartRoutine(runner->Frames(2));
    EXPECT_THAT(j.lines, ElementsAre("frame 0"));
    h.Step();
    EXPECT_THAT(j.lines, ElementsAre("frame 0", "update", "frame 1"));
}

TEST_F(Routines, GameTimeWaitsFreezeAtATinyTimeScaleWhileRealTimeWaitsRun) {
    runner->StartRoutine(runner->GameTimer(0.5, "game"));
    runner->StartRoutine(runner->RealTimer(0.85, "real"));
    // Two real seconds now give 0.0000002 s of game time, far short of 0.5, while the 0.85 s real
    // timer runs out.
    Time::SetTimeScale(0.0000001f);
    h.StepRealSeconds(2.0);
    EXPECT_THAT(j.lines, ElementsAre("game started", "real done"));
    Time::SetTimeScale(1);
    h.StepSeconds(0.6);
    EXPECT_THAT(j.lines, ElementsAre("game started", "real done", "game done"));
}

TEST_F(Routines, GameTimeWaitsFollowSlowMotion) {
    Time::SetTimeScale(0.4f);
    runner->StartRoutine(runner->GameTimer(1.0, "slow"));
    // At scale 0.4 one game second takes 2.5 real ones: 2.4 s give 0.96, and 0.2 s more give 1.04.
    h.StepRealSeconds(2.4);
    EXPECT_THAT(j.lines, ElementsAre("slow started"));
    h.StepRealSeconds(0.2);
    EXPECT_THAT(j.lines, ElementsAre("slow started", "slow done"));
}

TEST_F(Routines, EndWhenTheObjectIsDeactivatedButNotWhenTheComponentIsDisabled) {
    runner->StartRoutine(runner->GameTimer(1.0, "a"));
    runner->SetEnabled(false);
    h.StepSeconds(1.1);
    EXPECT_THAT(j.lines, ElementsAre("a started", "a done")) << "a disabled component keeps its routines";

    j.Clear();
    runner->SetEnabled(true);
    runner->StartRoutine(runner->GameTimer(1.0, "b"));
    obj->SetActive(false);
    // Switched back on with no frame in between, so it is the deactivation itself that ends the
    // routine, not a frame spent inactive.
    obj->SetActive(true);
    h.StepSeconds(1.5);
    EXPECT_THAT(j.lines, ElementsAre("b started")) << "deactivation ended the routine for good";
}

TEST_F(Routines, EndWhenAParentIsDeactivated) {
    auto* parent = GameObject::Create("Parent");
    obj->SetParent(parent);
    runner->StartRoutine(runner->GameTimer(0.2, "a"));
    parent->SetActive(false);
    parent->SetActive(true);
    h.StepSeconds(0.5);
    EXPECT_THAT(j.lines, ElementsAre("a started"));
}

TEST_F(Routines, DoNotStartOnAnInactiveObject) {
    obj->SetActive(false);
    // An id of 0 means nothing was started; the body did not even reach its first line, which
    // would have written "a started".
    EXPECT_EQ(runner->StartRoutine(runner->GameTimer(0.1, "a")), 0u);
    EXPECT_TRUE(j.lines.empty());
}

TEST_F(Routines, StopByHandleAndWaitForConditions) {
    const RoutineId id = runner->StartRoutine(runner->GameTimer(0.1, "stopped"));
    runner->StopRoutine(id);
    bool flag = false;
    runner->StartRoutine(runner->Until(flag));
    h.StepSeconds(0.5);
    EXPECT_THAT(j.lines, ElementsAre("stopped started"));
    flag = true;
    // Setting the flag does nothing by itself; the wait looks at it again during this frame.
    h.Step();
    EXPECT_THAT(j.lines, ElementsAre("stopped started", "condition met"));
}

TEST_F(Routines, EndWithTheSceneButSurviveOnKeptObjects) {
    auto* kept = GameObject::Create("Kept");
    Object::DontDestroyOnLoad(kept);
    auto* keptRunner = kept->AddComponent<Runner>(j);
    keptRunner->StartRoutine(keptRunner->RealTimer(0.5, "kept"));
    runner->StartRoutine(runner->RealTimer(0.5, "scene"));
    SceneManager::LoadScene(1);
    // The load happens at the end of this step, well before either half-second timer is due.
    h.Step();
    h.StepRealSeconds(1);
    EXPECT_THAT(j.lines, ElementsAre("kept done"));
}

TEST_F(Routines, AnErrorEndsOnlyThatRoutine) {
    runner->StartRoutine(runner->Throws());
    runner->StartRoutine(runner->Frames(3));
    // Frames(3) writes once when started and once in each of the first two steps; the third step
    // resumes it only to leave the loop, which brings the running count to 0.
    h.Step(3);
    EXPECT_EQ(j.lines.size(), 3u);
    EXPECT_EQ(h.engine().routines().runningCount(), 0u);
}

}  // namespace
