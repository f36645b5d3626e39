/*
 * Builds small scenes, steps the simulation and compares the contact hooks that ran with expected
 * lines of text. Each ContactLog turns a hook into one line and appends it to a vector of the
 * fixture, shared by the logs of a test, so the entries of several objects stand in the order
 * their hooks ran. The scenes are a crate that lands, a character that crosses a trigger, a
 * partner that vanishes mid-contact and a body too fast to be caught by its end positions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine.h"
#include "tests/support/harness.h"

using namespace engine;

namespace {

// Writes every contact hook it receives, as "<hook> <other object>".
class ContactLog : public Component {
public:
    // Must point at a vector before the first step that can bring a contact, since Note writes
    // through it unconditionally.
    std::vector<std::string>* lines = nullptr;
    // Layer and tag of the other object, one entry per hook of this component. These belong to one
    // log, so their indices match those in lines only while no other log writes there.
    std::vector<int> otherLayers;
    std::vector<std::string> otherTags;
    void OnTriggerEnter(Collider& c) override { Note("trigger enter", c); }
    void OnTriggerExit(Collider& c) override { Note("trigger exit", c); }
    void OnCollisionEnter(const Collision& c) override { Note("collision enter", *c.collider); }
    void OnCollisionExit(const Collision& c) override { Note("collision exit", *c.collider); }

private:
    void Note(const std::string& what, Collider& other) {
        lines->push_back(name() + ": " + what + " " + other.gameObject()->name);
        otherLayers.push_back(other.gameObject()->layer);
        otherTags.push_back(other.gameObject()->tag);
    }
};

class Contacts : public testing::Test {
protected:
    void SetUp() override {
        h.RegisterScene(0, "physics", [] {});
        h.LoadScene(0);
    }
    GameObject* Ground() {
        auto* g = GameObject::Create("Ground");
        auto* box = g->AddComponent<BoxCollider>();
        box->size = {50, 1, 50};
        // The box is 1 high and centred at -0.5, which puts its top face at y = 0.
        g->transform().localPosition = {0, -0.5f, 0};
        return g;
    }
    template <class C>
    C* Logged(GameObject* g) {
        auto* log = g->AddComponent<ContactLog>();
        log->lines = &lines;
        return g->GetComponent<C>();
    }
    // Declared before h and so destroyed after it: a hook that ran while the harness goes down
    // would still have a live vector to write to.
    std::vector<std::string> lines;
    testing_support::Harness h;
};

TEST_F(Contacts, AFallingBodyLandsAndReportsItsCollisionToBothSides) {
    GameObject* ground = Ground();
    ground->AddComponent<ContactLog>()->lines = &lines;
    auto* crate = GameObject::Create("Crate");
    crate->transform().localPosition = {0, 3, 0};
    crate->AddComponent<BoxCollider>();
    auto* body = crate->AddComponent<Rigidbody>();
    crate->AddComponent<ContactLog>()->lines = &lines;

    // Falling from 3 to the resting height of 0.5 takes about 0.7 s, which leaves over a second to
    // settle.
    h.StepSeconds(2);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.05f);
    EXPECT_LT(body->velocity.magnitude(), 0.2f);
    // Exactly one line per side: a crate that lost contact and landed again would add an exit and
    // a second enter.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Ground: collision enter Crate");
    EXPECT_EQ(lines[1], "Crate: collision enter Ground");
}

TEST_F(Contacts, TriggersSeeThePlayersBodyByLayerAndTagAndItsLeaving) {
    auto* zone = GameObject::Create("Zone");
    auto* box = zone->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = {2, 2, 2};
    zone->transform().localPosition = {0, 1, 5};
    auto* log = zone->AddComponent<ContactLog>();
    log->lines = &lines;

    auto* player = GameObject::Create("Player");
    player->layer = 11;
    player->tag = "Player";
    auto* body = player->AddComponent<CharacterController>();
    player->AddComponent<ContactLog>()->lines = &lines;

    h.Step(3);
    // The zone spans z = 4 to 6 and the player stands at 0, so nothing may be reported yet.
    EXPECT_TRUE(lines.empty());
    // A hundred moves of 0.1 lead to about z = 10, in through one face of the zone and out through
    // the other.
    for (int i = 0; i < 100; ++i) {
        body->Move({0, 0, 0.1f});
        h.Step();
    }
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Zone: trigger enter Player");
    EXPECT_EQ(lines[1], "Player: trigger enter Zone");
    EXPECT_EQ(lines[2], "Zone: trigger exit Player");
    EXPECT_EQ(lines[3], "Player: trigger exit Zone");
    EXPECT_EQ(log->otherLayers[0], 11);
    EXPECT_EQ(log->otherTags[0], "Player");
}

TEST_F(Contacts, LeavingMidContactEndsItAtOnceForTheOtherSide) {
    struct Case {
        const char* name;
        void (*leave)(GameObject*);
    };
    const Case cases[] = {
        {"deactivated", [](GameObject* g) { g->SetActive(false); }},
        {"destroyed", [](GameObject* g) { Object::Destroy(g); }},
        {"collider disabled", [](GameObject* g) { g->GetComponent<Collider>()->SetEnabled(false); }},
    };
    // Each case plays 10 units further along x, away from where the earlier pair stood.
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lines.clear();
        auto* zone = GameObject::Create("Zone");
        zone->transform().localPosition = {x, 0, 0};
        zone->AddComponent<SphereCollider>()->isTrigger = true;
        zone->AddComponent<ContactLog>()->lines = &lines;
        auto* mover = GameObject::Create("Mover");
        mover->transform().localPosition = {x, 0, 0};
        mover->AddComponent<SphereCollider>();
        // Kinematic, so gravity cannot carry the mover out of the zone; an exit can then come only
        // from the way it leaves.
        mover->AddComponent<Rigidbody>()->isKinematic = true;
        h.Step(2);
        // Only the zone carries a log, hence one line for a contact that has two sides.
        ASSERT_EQ(lines.size(), 1u);
        c.leave(mover);
        h.Step(2);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[1], "Zone: trigger exit Mover");
        Object::Destroy(zone);
        h.Step();
        x += 10;
    }
}

TEST_F(Contacts, AFastContinuousBodyReportsWhatItSweepsThrough) {
    auto* net = GameObject::Create("Net");
    auto* netBox = net->AddComponent<BoxCollider>();
    netBox->isTrigger = true;
    netBox->size = {4, 4, 0.05f};
    net->transform().localPosition = {0, 0, 10};
    net->AddComponent<ContactLog>()->lines = &lines;
    auto* board = GameObject::Create("Board");
    board->AddComponent<BoxCollider>()->size = {4, 4, 0.05f};
    board->transform().localPosition = {0, 0, 20};
    board->AddComponent<ContactLog>()->lines = &lines;

    auto* dart = GameObject::Create("Dart");
    dart->AddComponent<SphereCollider>()->radius = 0.02f;
    auto* rb = dart->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    rb->collisionDetectionMode = CollisionDetectionMode::Continuous;
    h.Step();
    // 75 m/s: 1.5 m per fixed step, thirty times the thickness of both boards.
    for (int i = 0; i < 20; ++i) {
        // The seventh move leads from z = 9 to 10.5, past the net's slab at 9.975 to 10.025, so
        // neither end position touches it and only a sweep can report it. The fourteenth would
        // reach 21 and is cut to 20, the middle of the board.
        Vector3 p = dart->transform().position() + Vector3{0, 0, 1.5f};
        if (p.z > 20) p.z = 20;
        rb->MovePosition(p);
        h.Step();
    }
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Net: trigger enter Dart");
    // Searched for rather than indexed, because the net's exit may be logged in between.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Board: collision enter Dart"), lines.end());
}

}  // namespace
