#include <gtest/gtest.h>

#include "platform/engine.h"
#include "tests/support/harness.h"

using namespace engine;

namespace {

class Bodies : public testing::Test {
protected:
    void SetUp() override {
        h.RegisterScene(0, "physics", [] {});
        h.LoadScene(0);
    }
    void TearDown() override { Physics::gravity = {0, -9.81f, 0}; }
    Rigidbody* Ball(Vector3 at, float mass = 2) {
        auto* g = GameObject::Create("Ball");
        g->transform().localPosition = at;
        g->AddComponent<SphereCollider>();
        auto* rb = g->AddComponent<Rigidbody>();
        rb->mass = mass;
        return rb;
    }
    testing_support::Harness h;
};

TEST_F(Bodies, ForcesChangeVelocityByTheirMode) {
    Physics::gravity = {};
    struct Case {
        ForceMode mode;
        float expectedSpeed;  // after one second, mass 2, a push of 4 along x
    };
    // Force and acceleration act through the step they are added for (0.02 s); the rest at once.
    const Case cases[] = {
        {ForceMode::VelocityChange, 4},
        {ForceMode::Impulse, 2},
        {ForceMode::Force, 4.f / 2 * 0.02f},
        {ForceMode::Acceleration, 4 * 0.02f},
    };
    float z = 0;
    for (const Case& c : cases) {
        Rigidbody* rb = Ball({0, 0, z});
        z += 10;
        h.Step(2);
        rb->AddForce({4, 0, 0}, c.mode);
        h.StepSeconds(1);
        EXPECT_NEAR(rb->velocity.x, c.expectedSpeed, 1e-3f) << static_cast<int>(c.mode);
    }
}

TEST_F(Bodies, GravityKinematicAndTeleportsFollowTheFields) {
    Rigidbody* falling = Ball({0, 10, 0});
    Rigidbody* floating = Ball({5, 10, 0});
    floating->useGravity = false;
    Rigidbody* held = Ball({10, 10, 0});
    held->isKinematic = true;
    h.StepSeconds(1);
    EXPECT_NEAR(falling->velocity.y, -9.81f, 0.3f);
    EXPECT_NEAR(floating->transform().position().y, 10, 1e-4f);
    EXPECT_NEAR(held->transform().position().y, 10, 1e-4f);

    held->isKinematic = false;
    // Code moves a dynamic body: it is placed there and keeps its speed.
    const float speed = -falling->velocity.y;
    falling->transform().SetPosition({0, 50, 0});
    h.StepSeconds(0.5);
    EXPECT_LT(held->transform().position().y, 9);
    EXPECT_NEAR(falling->transform().position().y, 50 - speed * 0.5f - 0.5f * 9.81f * 0.25f, 0.3f);

    Physics::gravity = {0, 0, 0};
    const float vy = falling->velocity.y;
    h.StepSeconds(0.5);
    EXPECT_NEAR(falling->velocity.y, vy, 0.05f);
}

// A collider changes role when a body joins or leaves its object: its simulation object is swapped
// for the new kind (a plain collision object for a rigid body and back) without losing track of it.
TEST_F(Bodies, AColliderFollowsABodyThatJoinsAndLeavesItsObject) {
    auto* g = GameObject::Create("Crate");
    g->transform().localPosition = {0, 10, 0};
    g->AddComponent<BoxCollider>();
    h.StepSeconds(0.5);
    EXPECT_NEAR(g->transform().position().y, 10, 1e-4f) << "without a body the crate stays put";

    auto* rb = g->AddComponent<Rigidbody>();
    h.StepSeconds(0.5);
    const float fallen = g->transform().position().y;
    EXPECT_LT(fallen, 9.5f) << "with a body it falls";

    rb->SetEnabled(false);
    h.StepSeconds(0.5);
    EXPECT_NEAR(g->transform().position().y, fallen, 1e-3f) << "without it again it stays where it got to";
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 20, 0}, {0, -1, 0}, hit, 30)) << "and it is still there to hit";
    EXPECT_EQ(hit.collider->gameObject(), g);
}

}  // namespace
