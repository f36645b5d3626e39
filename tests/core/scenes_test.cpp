/*
 * Checks what a scene load does to objects and at which point of the frame it does it. The Scenes
 * fixture registers two scenes whose objects carry probes, loads the first and clears the journal.
 * A load is only a request until a frame ends, so the tests ask for it, step the harness, and then
 * look at the journal, the active scene and the objects that can still be found.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/core/probe.h"
#include "tests/support/harness.h"

using namespace engine;
using core_tests::Journal;
using core_tests::Probe;
using testing::ElementsAre;

namespace {

class Scenes : public testing::Test {
protected:
    void SetUp() override {
        h.RegisterScene(0, "Start", [this] {
            auto* keeper = GameObject::Create("Keeper");
            Object::DontDestroyOnLoad(keeper);
            keeper->AddComponent<Probe>(j, "keeper");
            GameObject::Create("Splash")->AddComponent<Probe>(j, "splash");
        });
        h.RegisterScene(1, "Main Menu Forest", [this] { GameObject::Create("Menu")->AddComponent<Probe>(j, "menu"); });
        h.LoadScene(0);
        h.Step();
        // The step before this lets the first Start calls pass; without the clear, the setup's
        // hooks would head every expected list.
        j.Clear();
    }
    Journal j;  // outlives the engine, whose shutdown still writes to it
    testing_support::Harness h;
};

TEST_F(Scenes, ALoadKeepsOnlyPersistentObjectsAndTakesEffectAtTheEndOfTheFrame) {
    SceneManager::LoadScene("Main Menu Forest");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0) << "nothing changes before the frame ends";
    h.Step();
    // The old scene still gets its whole frame before "splash" is torn down and "menu" wakes. The
    // keeper sees no OnDisable, and menu.Start is absent because it does not run in the step that
    // loads the scene.
    EXPECT_THAT(j.lines, ElementsAre("keeper.Update", "splash.Update", "keeper.LateUpdate", "splash.LateUpdate",
                                     "splash.OnDisable", "splash.OnDestroy", "menu.Awake", "menu.OnEnable"));
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Main Menu Forest");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
    EXPECT_NE(GameObject::Find("Keeper"), nullptr);
    EXPECT_EQ(GameObject::Find("Splash"), nullptr);
}

TEST_F(Scenes, ReloadingTheSameSceneRebuildsIt) {
    // Old and rebuilt objects share the name, so Find cannot tell them apart; the Ref turns false
    // once the old one is destroyed.
    Ref<GameObject> first = GameObject::Find("Splash");
    SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex);
    h.Step();
    EXPECT_FALSE(first);
    EXPECT_NE(GameObject::Find("Splash"), nullptr);
}

TEST_F(Scenes, AsyncLoadsFinishAFrameLater) {
    auto op = SceneManager::LoadSceneAsync(1);
    // A plain LoadScene would be finished after this one step.
    h.Step();
    EXPECT_FALSE(op->isDone);
    h.Step();
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
}

TEST_F(Scenes, UnknownScenesAreRefusedWithoutChangingAnything) {
    SceneManager::LoadScene(7);
    SceneManager::LoadScene("Nowhere");
    h.Step();
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0);
    EXPECT_NE(GameObject::Find("Splash"), nullptr);
}

TEST_F(Scenes, PauseAndQuitReachComponentsAndCommitTheStore) {
    struct AppProbe : Component {
        Journal* j;
        void OnApplicationPause(bool p) override { j->Add(p ? "paused" : "resumed"); }
        void OnApplicationQuit() override { j->Add("quit"); }
    };
    GameObject::Create("App")->AddComponent<AppProbe>()->j = &j;
    // The cast to a reference throws std::bad_cast if the harness uses another kind of store.
    auto& store = dynamic_cast<MemoryStore&>(h.store());
    // Taken as a baseline, since setup may already have committed; the three calls below add
    // three.
    const int commits = store.commitCount();
    h.engine().Pause();
    h.engine().Resume();
    h.engine().Quit();
    EXPECT_THAT(j.lines, ElementsAre("paused", "resumed", "quit"));
    EXPECT_EQ(store.commitCount(), commits + 3);
}

}  // namespace

namespace {
TEST(SceneList, CountsEveryRegisteredScene) {
    testing_support::Harness h;
    // Registered out of order on purpose: "Start" at the front shows that the list is sorted by
    // build index.
    h.RegisterScene(1, "Main Menu Forest", [] {});
    h.RegisterScene(0, "Start", [] {});
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 2);
    ASSERT_EQ(h.engine().scenes().size(), 2u);
    EXPECT_EQ(h.engine().scenes().front().name, "Start");
}
}  // namespace
