/*
 * Pins down when components receive their callbacks and what the finders, templates and transforms
 * report. Probes write a line such as "a.Awake" to a shared journal, so comparing the whole list
 * checks the order as well as the presence of calls. Scene builders run inside LoadScene, and Step
 * then runs one frame. A test that cares only about later calls clears the journal first.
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

// Members are destroyed in reverse order of declaration, so the journal has to stay declared above
// the harness.
class Lifecycle : public testing::Test {
protected:
    Journal j;  // outlives the engine, whose shutdown still writes to it
    testing_support::Harness h;
};

TEST_F(Lifecycle, SceneObjectsWakeOnlyAfterTheWholeSceneIsBuilt) {
    Probe* second = nullptr;
    h.RegisterScene(0, "s", [&] {
        auto* a = GameObject::Create("A");
        a->AddComponent<Probe>(j, "a");
        j.Add("built a");
        second = GameObject::Create("B")->AddComponent<Probe>(j, "b");
        j.Add("built b");
    });
    h.LoadScene(0);
    // Awake and OnEnable run as a pair for each object in creation order, so a's OnEnable comes
    // before b's Awake.
    EXPECT_THAT(j.lines, ElementsAre("built a", "built b", "a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"));
    j.Clear();
    h.Step();
    // Within a frame the phases are not interleaved: all Starts come first, then all Updates, then
    // all LateUpdates.
    EXPECT_THAT(j.lines, ElementsAre("a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"));
    ASSERT_NE(second, nullptr);
}

TEST_F(Lifecycle, InactiveObjectsWaitAndWakeWhenTheirParentIsShown) {
    h.RegisterScene(0, "s", [] {});
    h.LoadScene(0);
    auto* root = GameObject::Create("Root");
    // Hidden before the probes are added, because a component added to an active object of a
    // loaded scene wakes at once.
    root->SetActive(false);
    auto* child = GameObject::Create("Child", root);
    root->AddComponent<Probe>(j, "root");
    child->AddComponent<Probe>(j, "child");
    h.Step();
    EXPECT_TRUE(j.lines.empty()) << "nothing wakes below an inactive parent";

    root->SetActive(true);
    // The waking happens inside SetActive, with no frame in between, and goes from parent to
    // child.
    EXPECT_THAT(j.lines, ElementsAre("root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable"));
    j.Clear();
    h.Step();
    EXPECT_THAT(j.lines, ElementsAre("root.Start", "child.Start", "root.Update", "child.Update", "root.LateUpdate",
                                     "child.LateUpdate"));
}

TEST_F(Lifecycle, ReactivationRunsOnEnableAgainButNeverAwakeOrStart) {
    h.RegisterScene(0, "s", [&] { GameObject::Create("A")->AddComponent<Probe>(j, "a"); });
    h.LoadScene(0);
    h.Step();
    GameObject* a = GameObject::Find("A");
    a->SetActive(false);
    // This frame adds no line, as the object is inactive; the list below goes straight from
    // OnDisable to the second OnEnable.
    h.Step();
    a->SetActive(true);
    h.Step();
    EXPECT_THAT(j.lines, ElementsAre("a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate", "a.OnDisable",
                                     "a.OnEnable", "a.Update", "a.LateUpdate"));
}

TEST_F(Lifecycle, AComponentDisabledBeforeItsFirstFrameStartsWhenEnabled) {
    h.RegisterScene(0, "s", [] {});
    h.LoadScene(0);
    auto* p = GameObject::Create("A")->AddComponent<Probe>(j, "a");
    // The object is active, so Awake and OnEnable have already run inside AddComponent; only Start
    // is still owed and waits for the component to be enabled.
    p->SetEnabled(false);
    h.Step(2);
    EXPECT_THAT(j.lines, ElementsAre("a.Awake", "a.OnEnable", "a.OnDisable"));
    j.Clear();
    p->SetEnabled(true);
    h.Step();
    EXPECT_THAT(j.lines, ElementsAre("a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"));
}

TEST_F(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrame) {
    struct SelfDestroyer : Component {
        void Update() override { Destroy(gameObject()); }
    };
    h.RegisterScene(0, "s", [&] {
        auto* a = GameObject::Create("A");
        // Added before the probe, so its Update asks for the destruction first; "a.Update" in the
        // list shows that the probe on the same object still gets its turn.
        a->AddComponent<SelfDestroyer>();
        a->AddComponent<Probe>(j, "a");
        GameObject::Create("Child", a)->AddComponent<Probe>(j, "child");
    });
    h.LoadScene(0);
    j.Clear();
    // A Ref is used because it can be tested after the object is gone, where a raw pointer would
    // dangle.
    Ref<GameObject> a = GameObject::Find("A");
    h.Step();
    // Update still ran for the rest of the frame; then disable and destroy, parent first.
    EXPECT_THAT(j.lines, ElementsAre("a.Start", "child.Start", "a.Update", "child.Update", "a.LateUpdate",
                                     "child.LateUpdate", "a.OnDisable", "child.OnDisable", "a.OnDestroy",
                                     "child.OnDestroy"));
    EXPECT_FALSE(a) << "references turn null once the object is gone";
    EXPECT_EQ(GameObject::Find("A"), nullptr);
}

TEST_F(Lifecycle, DelayedDestroyWaitsForGameTime) {
    // The delay counts from the load: the arrow is still there at 0.9 s and gone at 1.1 s.
    h.RegisterScene(0, "s", [] { Object::Destroy(GameObject::Create("Arrow"), 1.0f); });
    h.LoadScene(0);
    h.StepSeconds(0.9);
    EXPECT_NE(GameObject::Find("Arrow"), nullptr);
    h.StepSeconds(0.2);
    EXPECT_EQ(GameObject::Find("Arrow"), nullptr);
}

TEST_F(Lifecycle, FindersSeeOnlyActiveObjects) {
    h.RegisterScene(0, "s", [] {
        auto* ui = GameObject::Create("UI");
        auto* panel = GameObject::Create("Panel", ui);
        GameObject::Create("OK", panel)->tag = "Finish";
        GameObject::Create("Hidden", ui)->SetActive(false);
    });
    h.LoadScene(0);
    EXPECT_NE(GameObject::Find("UI/Panel/OK"), nullptr);
    // A bare name matches at any depth, not just among root objects.
    EXPECT_NE(GameObject::Find("OK"), nullptr);
    EXPECT_NE(GameObject::FindWithTag("Finish"), nullptr);
    EXPECT_EQ(GameObject::Find("Hidden"), nullptr);
    EXPECT_NE(GameObject::Find("UI")->FindChild("Hidden"), nullptr) << "a child path finds inactive objects";
    EXPECT_EQ(GameObject::Find("UI")->GetChild(0)->name, "Panel");
    // An index past the last child gives null.
    EXPECT_EQ(GameObject::Find("UI")->GetChild(5), nullptr);
    // The button's own active flag is untouched; it drops out of the search because an ancestor is
    // hidden.
    GameObject::Find("UI")->SetActive(false);
    EXPECT_EQ(GameObject::Find("UI/Panel/OK"), nullptr);
}

TEST_F(Lifecycle, TypeFindersFollowComponentsThatComeGoAndChangeScene) {
    h.RegisterScene(0, "s", [&] { GameObject::Create("A")->AddComponent<Probe>(j, "a"); });
    h.RegisterScene(1, "t", [&] { GameObject::Create("C")->AddComponent<Probe>(j, "c"); });
    h.LoadScene(0);
    ASSERT_EQ(FindObjectsOfType<Probe>().size(), 1u);  // the lookup the next ones must not go stale on
    Probe* b = GameObject::Create("B")->AddComponent<Probe>(j, "b");
    EXPECT_EQ(FindObjectsOfType<Probe>().size(), 2u) << "a component added after a lookup is found";
    // Results come in the order the components were added, so the newest is last.
    EXPECT_EQ(FindObjectsOfType<Probe>().back(), b);
    b->gameObject()->SetActive(false);
    EXPECT_EQ(FindObjectsOfType<Probe>().size(), 1u) << "a hidden object's component is not found";
    Object::Destroy(GameObject::Find("A"));
    // Destroy only takes effect at the end of a frame, so the lookup needs this step first.
    h.Step();
    EXPECT_EQ(FindObjectOfType<Probe>(), nullptr) << "the destroyed one is gone, the other still hidden";
    h.LoadScene(1);
    ASSERT_EQ(FindObjectsOfType<Probe>().size(), 1u);
    EXPECT_EQ(FindObjectOfType<Probe>()->gameObject()->name, "C");
}

TEST_F(Lifecycle, TemplatesWakeAfterTheyAreBuilt) {
    h.RegisterScene(0, "s", [] {});
    h.LoadScene(0);
    Template arrow{"Arrow", [&](GameObject& root) {
                       root.AddComponent<Probe>(j, "arrow");
                       j.Add("template built");
                   }};
    GameObject* a = Instantiate(arrow, Vector3{1, 2, 3}, Quaternion::identity());
    // The copy is awake when Instantiate returns, without a frame in between; Start would follow
    // in the next one.
    EXPECT_THAT(j.lines, ElementsAre("template built", "arrow.Awake", "arrow.OnEnable"));
    EXPECT_EQ(a->transform().position(), (Vector3{1, 2, 3}));
}

TEST_F(Lifecycle, WorldTransformsComposeThroughParents) {
    h.RegisterScene(0, "s", [] {});
    h.LoadScene(0);
    auto* parent = GameObject::Create("P");
    parent->transform().localPosition = {10, 0, 0};
    parent->transform().localRotation = Quaternion::Euler(0, 90, 0);
    auto* child = GameObject::Create("C", parent);
    child->transform().localPosition = {0, 0, 1};
    // The parent's 90 degree turn about y carries the child's offset (0, 0, 1) to (1, 0, 0), and
    // adding the parent's x of 10 gives 11.
    const Vector3 p = child->transform().position();
    EXPECT_NEAR(p.x, 11, 1e-5);
    EXPECT_NEAR(p.z, 0, 1e-5);
    child->SetParent(nullptr);  // keeps its place in the world
    // Without a parent, local and world position are the same, so the local x has to change from 0
    // to 11.
    EXPECT_NEAR(child->transform().localPosition.x, 11, 1e-5);
    // The rotation is kept too: the child still faces along x, as it did under the turned parent.
    EXPECT_NEAR(child->transform().forward().x, 1, 1e-5);
}

}  // namespace
