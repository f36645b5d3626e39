/*
 * Checks how zone hits, direct damage, the ragdoll switch and a fused blast change an enemy's hit
 * points, its AI and the calls recorded in the fixture's hooks. Each test loads the field, places
 * its enemies and steps twice before it acts on them. The hooks last for a whole test, so tests
 * that loop over cases reset what they compare and place each new enemy to the side of those left
 * from earlier cases.
 */
#include "tests/kit/kit_fixture.h"

using namespace engine;
using namespace kit_tests;

namespace {

class Damage : public KitTest {};

// The cases rest on the head zone scaling damage: 40 points on the head kill an enemy with 100 hit
// points and 10 do not. For a plain multiplier that means at least 2.5 and less than 10.
TEST_F(Damage, AHeadZoneCountsOneHeadShotForAKillingNonExplosiveHit) {
    Load();
    struct Hit {
        bool head;
        // Damage as handed to the zone, before any scaling by the zone.
        float damage;
        bool explosion;
    };
    struct Case {
        const char* name;
        std::vector<Hit> hits;
        int headShots;
        bool killed;
    };
    const Case cases[] = {
        {"head kill", {{true, 40, false}}, 1, true},
        {"head wound", {{true, 10, false}}, 0, false},
        {"body kill", {{false, 120, false}}, 0, true},
        {"blast through the head", {{true, 40, true}}, 0, true},
        {"wound, then a head kill", {{true, 10, false}, {true, 30, false}}, 1, true},
    };
    int id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hooks.headShots = 0;
        hooks.killed.clear();
        // The id also gives the place, so case 3 stands at x 15, five units from its neighbour,
        // and a kill reported for an earlier enemy would show as a wrong id.
        auto enemy = Enemy("Enemy", {static_cast<float>(id) * 5, 0, 20}, id, 100);
        h.Step(2);
        for (const Hit& hit : c.hits)
            (hit.head ? enemy.head : enemy.torso)->Hit(hit.damage, {0, 0, 1}, {}, nullptr, true, hit.explosion);
        EXPECT_EQ(hooks.headShots, c.headShots);
        // Comparing the whole list also catches a kill reported twice, as the two-hit case could
        // do.
        EXPECT_EQ(hooks.killed, c.killed ? std::vector<int>{id} : std::vector<int>{});
        ++id;
    }
}

TEST_F(Damage, ASecondHitOnTheSameHeadZoneCountsNoHeadShot) {
    Load();
    auto enemy = Enemy("Enemy", {0, 0, 20}, 4, 100);
    h.Step(2);
    EXPECT_TRUE(enemy.head->Hit(50, {0, 0, 1}, {}, nullptr, true, false));
    EXPECT_EQ(hooks.headShots, 1);
    // A ragdolled body that comes back to be killed again still counts its head once.
    enemy.damage->SetEnabled(true);
    // The second hit of 50 is far above these 10 points, so an unchanged count cannot be put down
    // to a hit too weak to kill.
    enemy.damage->hitPoints = 10;
    enemy.head->Hit(50, {0, 0, 1}, {}, nullptr, true, false);
    EXPECT_EQ(hooks.headShots, 1);
    EXPECT_TRUE(enemy.head->headshotCounted());
}

TEST_F(Damage, DeathReportsTheIdTopplesTheBodyAndStopsTheAI) {
    Load();
    auto enemy = Enemy("Enemy", {0, 0, 20}, 9, 30);
    h.Step(2);
    // Exactly the hit points the enemy has: reaching zero is already death. The call goes past the
    // zones, so no scaling applies.
    enemy.damage->ApplyDamage(30, {0, 0, 1}, {}, nullptr, true, false);
    EXPECT_EQ(hooks.killed, std::vector<int>{9});
    EXPECT_TRUE(enemy.damage->dead());
    EXPECT_FALSE(enemy.damage->isActiveAndEnabled());
    EXPECT_EQ(enemy.ai->state(), fps::EnemyState::Dead);
    EXPECT_FALSE(enemy.ai->enabled());
    enemy.damage->ApplyDamage(30, {0, 0, 1}, {}, nullptr, true, false);
    EXPECT_EQ(hooks.killed.size(), 1u) << "the dead die once";
    h.StepSeconds(3);
    // Lying down: the body's up axis has turned well away from the sky.
    EXPECT_LT(enemy.ai->transform().up().y, 0.5f);
}

// The body falls and the AI stops as in a death, but the damage component stays enabled and no
// kill is reported.
TEST_F(Damage, TheRagdollSwitchTopplesWithoutKilling) {
    Load();
    auto enemy = Enemy("Enemy", {0, 0, 20}, 2, 100);
    h.Step(2);
    enemy.damage->EnableRagdoll();
    EXPECT_TRUE(enemy.damage->ragdolled());
    EXPECT_TRUE(hooks.killed.empty());
    EXPECT_TRUE(enemy.damage->isActiveAndEnabled());
    EXPECT_FALSE(enemy.ai->enabled());
    h.StepSeconds(3);
    EXPECT_LT(enemy.ai->transform().up().y, 0.5f);
}

// An arrow in flight towards an enemy, with the look-ahead's conditions set per case.
TEST_F(Damage, TheLookAheadCallsOnlyWithOneTargetLeftThatTheArrowWillKill) {
    Load();
    struct Case {
        const char* name;
        // -1 stands for a tally that is not known, which must not be taken for the last target.
        int remaining;
        // Measured against the arrow's damage of 35 set below: 30 is lethal, 80 is not.
        float hitPoints;
        bool wall;
        bool expected;
    };
    const Case cases[] = {
        {"last target, lethal", 1, 30, false, true},
        {"two left", 2, 30, false, false},
        {"last target survives", 1, 80, false, false},
        {"unknown tally", -1, 30, false, false},
        {"behind a wall", 1, 30, true, false},
    };
    // Targets and walls stay in the scene, so each case gets its own lane six units further along
    // x.
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hooks.remaining = c.remaining;
        hooks.lastArrow.clear();
        Enemy("Last", {x, 0, 30}, 1, c.hitPoints);
        if (c.wall) {
            auto* wall = GameObject::Create("Wall");
            wall->transform().localPosition = {x, 1, 20};
            // Centred at height 1, the wall spans -0.5 to 2.5, so it covers the arrow's line at
            // 1.2, ten units before the enemy.
            wall->AddComponent<BoxCollider>()->size = {2, 3, 0.2f};
        }
        h.Step(2);
        // Made from the template and not shot from the bow, so speed and damage are exactly those
        // set here.
        GameObject* a = Instantiate(fps::Arrow::DefaultTemplate(), {x, 1.2f, 0}, Quaternion::identity());
        auto* arrow = a->GetComponent<fps::Arrow>();
        arrow->damage = 35;
        arrow->gravityScale = 0;
        arrow->Launch({0, 0, 20});
        // At 20 units a second the arrow is still far from the enemy at z 30, so the call has to
        // come from looking ahead and not from the strike.
        h.Step(3);
        EXPECT_EQ(hooks.lastArrow, c.expected ? std::vector<std::string>{"Last"} : std::vector<std::string>{});
        h.StepSeconds(0.3);
        EXPECT_EQ(hooks.lastArrow.size(), c.expected ? 1u : 0u) << "once per arrow";
        // Removed in mid-flight, before it can reach its enemy while the next case is running.
        Object::Destroy(a);
        h.Step();
        x += 6;
    }
}

TEST_F(Damage, ExplosivesGoOffAfterTheirFuseAndDamageAsExplosions) {
    Load();
    Enemy("Near", {0, 0, 10}, 1, 100);
    auto far = Enemy("Far", {0, 0, 30}, 2, 100);
    auto* bomb = GameObject::Create("Bomb");
    bomb->transform().localPosition = {0, 1, 11};
    auto* blast = bomb->AddComponent<fps::Explosive>();
    // Kept off while the scene settles, so the one second fuse runs from the moment it is enabled:
    // not yet gone at 0.8 s, gone at 1.2 s.
    blast->SetEnabled(false);
    blast->fuseTime = 1;
    blast->damage = 500;
    h.Step(2);
    blast->SetEnabled(true);
    h.StepSeconds(0.8);
    EXPECT_FALSE(blast->exploded());
    h.StepSeconds(0.4);
    EXPECT_TRUE(blast->exploded());
    EXPECT_EQ(hooks.killed, std::vector<int>{1});
    EXPECT_EQ(hooks.headShots, 0);
    // The bomb is 1 unit from the near enemy and 19 from this one, so even 500 damage has to end
    // with distance.
    EXPECT_FALSE(far.damage->dead());
}

}  // namespace
