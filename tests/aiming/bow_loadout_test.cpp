/*
 * Checks how stored choices and upgrade steps become the bow timings that the manager publishes,
 * and which model is on show. The first test applies steps to a bare bow record; the others write
 * the store, boot a scene with three bows and a gun, and read the manager after its first frame.
 * The store has to be filled before the boot, because the asserts come with no further step.
 */
#include <gtest/gtest.h>

#include "aiming/bow_loadout.h"
#include "aiming_fixture.h"
#include "store/constants.h"

using namespace engine;
using namespace aiming_test;
using quiver::BowManager;
using quiver::Constants;

namespace {

TEST(BowLoadout, UpgradeStepsShortenTheDrawAndLengthenTheHoldOnce) {
    struct Case {
        int steps;
        float drawTime, holdTime;
    };
    // A step takes 0.5 s off the draw down to 0.5 s, so five steps give the same as three: 2, 1.5,
    // 1, 0.5, 0.5. The hold gains a single 0.5 s, which arrives with the second step.
    for (Case c : {Case{0, 2, 2}, Case{1, 1.5f, 2}, Case{2, 1, 2.5f}, Case{3, 0.5f, 2.5f}, Case{5, 0.5f, 2.5f}}) {
        SCOPED_TRACE(c.steps);
        BowManager::Bow bow;  // 2 s draw, 2 s hold, 0.5 per step
        BowManager::ApplyUpgrades(bow, c.steps);
        EXPECT_FLOAT_EQ(bow.arrowHitTime, c.drawTime);
        EXPECT_FLOAT_EQ(bow.crosshairTime, c.holdTime);
        EXPECT_FLOAT_EQ(bow.maxFillAmount, 0.33f);
    }
}

// Three bows with their models; bow 1 draws in 3 s and holds for 4 s.
struct LoadoutRig {
    // The harness member is already built when this body runs, so the values written by store come
    // after its setup and before the scene loads.
    explicit LoadoutRig(std::function<void()> store = {}) {
        if (store) store();
        Boot(h, [this] {
            bm = GameObject::Create("Bows")->AddComponent<BowManager>();
            gun = GameObject::Create("GunModel");
            gun->SetActive(false);
            bm->Gun = gun;
            for (int n = 0; n < 3; ++n) {
                BowManager::Bow bow;
                bow.bowObject = GameObject::Create("Bow" + std::to_string(n));
                if (n == 1) {
                    bow.arrowHitTime = 3;
                    bow.crosshairTime = 4;
                    bow.maxFillAmount = 0.5f;
                }
                bm->bows.push_back(bow);
            }
        });
    }
    bool Shown(int n) const { return bm->bows[static_cast<size_t>(n)].bowObject->activeSelf(); }
    testing_support::Harness h;
    BowManager* bm = nullptr;
    GameObject* gun = nullptr;
};

TEST(BowLoadout, AFreshInstallPublishesBowZeroUnchanged) {
    LoadoutRig rig;
    EXPECT_EQ(BowManager::instance.get(), rig.bm);
    EXPECT_EQ(rig.bm->currentBow, 0);
    EXPECT_FLOAT_EQ(rig.bm->maxFillAmount, 0.33f);
    EXPECT_FLOAT_EQ(rig.bm->arrowHitTime, 2);
    EXPECT_FLOAT_EQ(rig.bm->crosshairTime, 2);
    EXPECT_TRUE(rig.Shown(0));
    EXPECT_FALSE(rig.Shown(1));
    EXPECT_FALSE(rig.Shown(2));
    EXPECT_FALSE(rig.gun->activeSelf());
}

TEST(BowLoadout, TheEquippedBowIsShownAndPublishedWithItsOwnSteps) {
    LoadoutRig rig([] {
        Constants::SetCurrentWeapon(1);
        // Bow 1 gets two steps and bow 0 gets five. Bow 1 then draws in 3 - 2 * 0.5 = 2 s and
        // holds for 4 + 0.5 = 4.5 s, while bow 0 ends at 0.5 s and 2.5 s.
        Constants::SetWeaponNextUpgrade(0, 1, 2);
        Constants::SetWeaponNextUpgrade(0, 0, 5);
    });
    EXPECT_EQ(rig.bm->currentBow, 1);
    EXPECT_FALSE(rig.Shown(0));
    EXPECT_TRUE(rig.Shown(1));
    EXPECT_FALSE(rig.Shown(2));
    EXPECT_FLOAT_EQ(rig.bm->maxFillAmount, 0.5f);
    EXPECT_FLOAT_EQ(rig.bm->arrowHitTime, 2);
    EXPECT_FLOAT_EQ(rig.bm->crosshairTime, 4.5f);
    // Every bow's record carries its own steps.
    EXPECT_FLOAT_EQ(rig.bm->bows[0].arrowHitTime, 0.5f);
    EXPECT_FLOAT_EQ(rig.bm->bows[0].crosshairTime, 2.5f);
    EXPECT_FLOAT_EQ(rig.bm->bows[2].arrowHitTime, 2);
}

TEST(BowLoadout, GunLevelsShowTheGunInPlaceOfTheBows) {
    // The gun takes slot 0 whichever bow is equipped; with bow 2 stored, its own model must stay
    // hidden as well.
    for (int equipped : {0, 2}) {
        SCOPED_TRACE(equipped);
        LoadoutRig rig([equipped] {
            Constants::Mode = 1;
            Constants::SetCurrentWeapon(equipped);
        });
        EXPECT_TRUE(rig.gun->activeSelf());
        EXPECT_EQ(rig.bm->bows[0].bowObject, rig.gun);
        EXPECT_FALSE(rig.Shown(1));
        EXPECT_FALSE(rig.Shown(2));
    }
}

TEST(BowLoadout, AStoredBowBeyondTheLevelsListFallsBackToBowZero) {
    // The three bows have indexes 0 to 2, so 7 has no record to publish.
    LoadoutRig rig([] { Constants::SetCurrentWeapon(7); });
    EXPECT_EQ(rig.bm->currentBow, 0);
    EXPECT_TRUE(rig.Shown(0));
    EXPECT_FLOAT_EQ(rig.bm->arrowHitTime, 2);
}

}  // namespace
