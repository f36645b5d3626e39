/*
 * Tests the weapons on the player's rig: which slot a mode selects, ammunition, the bow's draw and
 * its arrows, the counts on the display, and the gun. Values read when the scene starts are set
 * inside a scene builder registered again under index 0, which replaces the plain field before
 * Load runs it. Shots go through the fixture's AimAt and Draw, and the results are read from the
 * arrows found in the scene and from the hooks.
 */
#include "tests/kit/kit_fixture.h"

using namespace engine;
using namespace kit_tests;

namespace {

class Weapons : public KitTest {};

TEST_F(Weapons, SlotFollowsTheModeAndFallsBackToSlotZero) {
    struct Case {
        int mode;
        bool carryGun;
        int slot;
    };
    // Mode 0 selects the bow in slot 8 and mode 1 the gun in slot 5, but only if it is carried.
    // Mode 7 has no weapon of its own, so it ends in slot 0 as well.
    const Case cases[] = {{0, true, 8}, {1, true, 5}, {1, false, 0}, {7, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        hooks.mode = c.mode;
        h.RegisterScene(0, "field", [this, c] {
            BuildField();
            // Set in the builder, because the slot is chosen while Load starts the scene.
            rig.gun->haveWeapon = c.carryGun;
            // Slot 0 holds a spare bow, the fallback.
            auto* spare = GameObject::Create("Spare", rig.bow->gameObject()->parent());
            rig.weapons->weaponOrder[0] = spare->AddComponent<fps::Weapon>();
        });
        Load();
        EXPECT_EQ(rig.weapons->currentWeapon, c.slot);
        EXPECT_EQ(rig.bow->gameObject()->activeSelf(), c.slot == 8);
        EXPECT_EQ(rig.gun->gameObject()->activeSelf(), c.slot == 5);
    }
}

// A preset of 999 with a maximum of 5 starts at 5 and is 3 after two shots; -2 starts at 0 and
// fires nothing. With unlimited arrows the count stays at 5 although both shots are reported.
TEST_F(Weapons, AmmoIsClampedAtStartAndSpentUnlessArrowsAreUnlimited) {
    struct Case {
        int preset, maximum;
        bool unlimited;
        int afterClamp, afterTwoShots;
    };
    const Case cases[] = {
        {999, 5, false, 5, 3},
        {3, 5, false, 3, 1},
        {-2, 5, false, 0, 0},
        {999, 5, true, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.preset) + " of " + std::to_string(c.maximum));
        hooks.unlimited = c.unlimited;
        hooks.shots = 0;
        h.RegisterScene(0, "field", [this, c] {
            BuildField();
            rig.bow->ammo = c.preset;
            rig.bow->maxAmmo = c.maximum;
            // Short enough that the 0.2 s between the two draws is sure to bring the next arrow.
            rig.bow->reloadTime = 0.1f;
        });
        Load();
        EXPECT_EQ(rig.bow->ammo, c.afterClamp);
        Draw(0.3);
        h.StepSeconds(0.2);
        Draw(0.3);
        EXPECT_EQ(rig.bow->ammo, c.afterTwoShots);
        EXPECT_EQ(hooks.shots, c.afterClamp == 0 ? 0 : 2);
    }
}

TEST_F(Weapons, AFullDrawSendsTheArrowIntoATargetInItsPath) {
    Load();
    auto enemy = Enemy("Target", {0, 0, 40}, 3, 20);
    h.Step(2);
    // Aimed above the chest by the drop over 40 m at full speed.
    const float speed = rig.bow->projectileForce * rig.bow->speedPerForce;
    // Half of g times the flight time squared. At 40 units a second, for example, the flight takes
    // 1 s and the arrow drops about 4.9.
    const float drop = 0.5f * 9.81f * (40 / speed) * (40 / speed);
    AimAt({0, 1.1f + drop, 40});
    // Held past the longest useful draw, so the arrow leaves at full speed, which the drop above
    // was worked out for.
    Draw(rig.bow->maxHoldTime + 0.1);
    EXPECT_FLOAT_EQ(rig.bow->CurrentLaunchSpeed(), speed);
    auto arrows = FindObjectsOfType<fps::Arrow>();
    ASSERT_EQ(arrows.size(), 1u);
    EXPECT_TRUE(arrows[0]->flying());
    h.StepSeconds(1.5);
    EXPECT_TRUE(arrows[0]->stuck());
    ASSERT_NE(arrows[0]->stuckTo(), nullptr);
    EXPECT_EQ(arrows[0]->stuckTo()->gameObject()->name, "Torso");
    // The arrow becomes a child of the part it hit, so it moves along when the body falls.
    EXPECT_EQ(arrows[0]->gameObject()->parent()->name, "Torso");
    EXPECT_EQ(hooks.killed, std::vector<int>{3});
    EXPECT_FALSE(enemy.damage->isActiveAndEnabled());
}

TEST_F(Weapons, AWallWithoutABodyHearsTheArrowStrikeOnce) {
    struct Struck : engine::Component {
        int hits = 0;
        engine::Vector3 velocity;
        // The wall has a collider and this component but no rigid body of its own, and must still
        // be told of the strike.
        void OnCollisionEnter(const engine::Collision& c) override {
            ++hits;
            velocity = c.relativeVelocity;
        }
    };
    Load();
    auto* wall = engine::GameObject::Create("Wall");
    wall->transform().localPosition = {0, 1.5f, 12};
    wall->AddComponent<engine::BoxCollider>()->size = {6, 3, 0.3f};
    auto* struck = wall->AddComponent<Struck>();
    h.Step(2);
    AimAt({0, 1.5f, 12});
    Draw(rig.bow->maxHoldTime + 0.1);
    h.StepSeconds(1.0);
    auto arrows = FindObjectsOfType<fps::Arrow>();
    ASSERT_EQ(arrows.size(), 1u);
    ASSERT_TRUE(arrows[0]->stuck());
    // The arrow stays in the wall for the rest of the second, and resting there must not count as
    // more strikes.
    EXPECT_EQ(struck->hits, 1);
    EXPECT_GT(struck->velocity.z, 10) << "the arrow's velocity at the strike";
}

// The same distance as for the full draw, but fire is held for only 0.05 s, so the launch speed
// stays under 30 percent and the arrow ends in the ground.
TEST_F(Weapons, ALightDrawFallsShortOfAFarTarget) {
    Load();
    Enemy("Target", {0, 0, 40}, 3, 20);
    h.Step(2);
    AimAt({0, 1.9f, 40});
    Draw(0.05);
    EXPECT_LT(rig.bow->CurrentLaunchSpeed(), 0.3f * rig.bow->projectileForce * rig.bow->speedPerForce);
    h.StepSeconds(3);
    EXPECT_TRUE(hooks.killed.empty());
    auto arrows = FindObjectsOfType<fps::Arrow>();
    ASSERT_EQ(arrows.size(), 1u);
    ASSERT_TRUE(arrows[0]->stuck());
    EXPECT_EQ(arrows[0]->stuckTo()->gameObject()->name, "Ground");
}

TEST_F(Weapons, TheAimingDisplayShowsWhileDrawnAndTheCountsReachTheDisplay) {
    GameObject* display = nullptr;
    fps::AmmoDisplay* counts = nullptr;
    // Captures by reference so that the builder can hand out the objects it makes; both pointers
    // are null until Load has run it.
    h.RegisterScene(0, "field", [&] {
        BuildField();
        display = GameObject::Create("Breath");
        display->SetActive(false);
        counts = GameObject::Create("Count")->AddComponent<fps::AmmoDisplay>();
        rig.bow->aimingDisplay = display;
        rig.bow->ammoDisplay = counts;
        rig.bow->ammo = 15;
        rig.bow->maxAmmo = 15;
    });
    Load();
    // The first number is the arrow on the string and the second the rest: 15 arrows show as 1 and
    // 14. After the shot they are 0 and 14, and the reload moves one over to give 1 and 13.
    EXPECT_EQ(counts->ammoGui, 1);
    EXPECT_EQ(counts->ammoGui2, 14);
    input->fireHold = true;
    h.Step();
    EXPECT_TRUE(display->activeSelf());
    input->fireHold = false;
    h.Step();
    EXPECT_FALSE(display->activeSelf());
    EXPECT_EQ(counts->ammoGui, 0);   // nothing nocked yet
    EXPECT_EQ(counts->ammoGui2, 14);
    h.StepSeconds(rig.bow->reloadTime + 0.05);
    EXPECT_EQ(counts->ammoGui, 1);
    EXPECT_EQ(counts->ammoGui2, 13);
}

TEST_F(Weapons, TheGunHitsWhereItPointsAndReportsMetal) {
    hooks.mode = 1;
    Load();
    ASSERT_EQ(rig.weapons->weapon(), rig.gun);
    auto* plate = GameObject::Create("Plate");
    plate->transform().localPosition = {0, 1.6f, 30};
    plate->AddComponent<BoxCollider>()->size = {2, 2, 0.1f};
    plate->AddComponent<fps::Surface>()->kind = "Metal";
    h.Step(2);
    AimAt({0, 1.6f, 30});
    // The gun must fire once for this hold; a repeat would add a second shot and a second entry
    // for the plate.
    Draw(0.2);
    EXPECT_EQ(hooks.shots, 1);
    EXPECT_EQ(hooks.metal, std::vector<std::string>{"Plate"});
}

}  // namespace
