/*
 * Puts colliders into an empty scene and checks what rays, sphere casts, overlaps and height
 * samples say about them. Each test steps the harness before its first query, because queries
 * answer from the positions the simulation last took over, not from the transforms. The last test
 * goes on to movement and lets a character controller meet a slope and a wall.
 */
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "tests/support/harness.h"

using namespace engine;

namespace {

class Queries : public testing::Test {
protected:
    void SetUp() override {
        h.RegisterScene(0, "physics", [] {});
        h.LoadScene(0);
    }
    // The collider keeps its default size of 1, so each face lies 0.5 from the given centre; the
    // expected distances rest on that.
    GameObject* Box(const char* name, Vector3 at, int layer, bool trigger = false) {
        auto* g = GameObject::Create(name);
        g->layer = layer;
        g->transform().localPosition = at;
        g->AddComponent<BoxCollider>()->isTrigger = trigger;
        return g;
    }
    testing_support::Harness h;
};

TEST_F(Queries, RaysHonourLayerMasksAndTheTriggerChoice) {
    Box("Sensor", {0, 0, 3}, 0, true);
    Box("Near", {0, 0, 5}, 8);
    Box("Far", {0, 0, 9}, 9);
    h.Step(2);
    struct Case {
        int mask;
        QueryTriggerInteraction triggers;
        const char* expected;
        float distance;
    };
    // Distances run to the front face: Near at 5 is hit at 4.5. The mask made from names has to
    // hold layer 8 but not 0, or the sensor at 2.5 would be found first.
    const Case cases[] = {
        {LayerMask::Everything, QueryTriggerInteraction::Collide, "Sensor", 2.5f},
        {LayerMask::Everything, QueryTriggerInteraction::Ignore, "Near", 4.5f},
        {LayerMask::Of(9), QueryTriggerInteraction::Collide, "Far", 8.5f},
        {LayerMask::GetMask({"Ground", "Enemy"}), QueryTriggerInteraction::Collide, "Near", 4.5f},
        {LayerMask::Of(5), QueryTriggerInteraction::Collide, nullptr, 0},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        const bool found = Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, c.mask, c.triggers);
        if (!c.expected) {
            EXPECT_FALSE(found);
            continue;
        }
        ASSERT_TRUE(found) << c.expected;
        EXPECT_EQ(hit.gameObject()->name, c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.z, -1, 1e-3f);
    }
    std::vector<RaycastHit> all;
    // Three hits include the sensor, so triggers count when no choice is passed.
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, all, 100), 3);
    EXPECT_EQ(all[2].gameObject()->name, "Far");
    // Near's layer matches, but its face is 4.5 away and this ray ends at 4.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.0f, LayerMask::Of(8)));
}

TEST_F(Queries, QueriesSeeObjectsWhereTheLastStepPutThem) {
    GameObject* box = Box("Box", {0, 0, 5}, 0);
    h.Step(2);
    box->transform().localPosition = {0, 0, 20};
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    // Hands the moved transform to the simulation without a step; the front face goes from 4.5 to
    // 20 - 0.5 = 19.5.
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 19.5f, 1e-3f);
}

TEST_F(Queries, SphereCastAndOverlapFindShapes) {
    Box("Left", {-3, 0, 0}, 0);
    Box("Right", {3, 0, 0}, 0);
    h.Step(2);
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.5f, {1, 0, 0}, hit, 10));
    EXPECT_EQ(hit.gameObject()->name, "Right");
    // The distance is how far the sphere's centre travels: the face at 2.5 less the radius of 0.5.
    EXPECT_NEAR(hit.distance, 2.0f, 0.05f);
    std::vector<Collider*> found;
    // The sphere reaches x = -3 and the left box begins at -2.5; the right one is far off.
    EXPECT_EQ(Physics::OverlapSphere({-2, 0, 0}, 1, found), 1);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 3, found), 2);
    EXPECT_EQ(Physics::OverlapSphere({0, 10, 0}, 1, found), 0);
}

TEST_F(Queries, ACharacterWalksOverAHeightFieldAndIsStoppedByWalls) {
    auto* terrain = GameObject::Create("Terrain");
    auto* field = terrain->AddComponent<HeightFieldCollider>();
    field->samplesX = field->samplesZ = 11;
    field->size = {100, 0, 100};
    // A gentle slope rising 1 m per 10 m along +x.
    for (int z = 0; z < 11; ++z)
        for (int x = 0; x < 11; ++x) field->heights.push_back(static_cast<float>(x));
    // Centres the field on the origin. Samples lie 10 apart, so world x = 0 falls on sample 5,
    // whose height is 5.
    terrain->transform().localPosition = {-50, 0, -50};
    // Scaled, the wall covers x from -5 to 5 and z from 9.5 to 10.5.
    Box("Wall", {0, 6, 10}, 0)->transform().localScale = {10, 4, 1};

    auto* walker = GameObject::Create("Walker");
    auto* cc = walker->AddComponent<CharacterController>();
    walker->transform().localPosition = {0, 6, 0};
    h.Step(2);
    EXPECT_NEAR(field->SampleHeight({0, 0, 0}), 5.0f, 1e-4f);
    // Unhindered, 120 moves would add 2.4 in x and 12 in z, well past the wall. The downward part
    // keeps the walker on the slope as it climbs.
    for (int i = 0; i < 120; ++i) {
        cc->Move({0.02f, -0.2f, 0.1f});
        h.Step(2);
    }
    const Vector3 p = walker->transform().position();
    EXPECT_TRUE(cc->isGrounded());
    // Compared without an offset, because the walker's position is at its feet.
    EXPECT_NEAR(p.y, field->SampleHeight(p), 0.05f);
    EXPECT_NEAR(p.x, 2.4f, 0.05f);             // slid along the wall
    EXPECT_NEAR(p.z, 9.5f - 0.4f, 0.05f);      // stopped at it
}

}  // namespace
