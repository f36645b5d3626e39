/*
 * Works the weapon shop of the menu through its buttons and compares what the screen shows, what
 * Constants has stored and what the economy object holds. Cash, ownership and upgrade counts are
 * stored before the menu opens, so that the screen comes up with them; then a test pages to a bow
 * or switches to the arrow tab and buys, upgrades or equips. Several tests also call the buying
 * operations directly, since a greyed-out button alone does not prove that the operation refuses.
 */
#include <gtest/gtest.h>

#include "tests/progression/menu_fixture.h"

using namespace engine;
using namespace quiver;

namespace {

class Armory : public menu_tests::MenuFixture {
protected:
    // A negative cash leaves the stored coins as they are, so 0 can still be asked for as a real
    // amount. A failed assert here returns from this helper only, not from the test that called
    // it.
    void OpenArmory(int cash = -1) {
        if (cash >= 0) Constants::SetCoins(cash);
        OpenMenu();
        ASSERT_TRUE(Press("MenuCanvas/MainMenu/Armory"));
        h->StepSeconds(0.5);
    }
    // Pages forward only: with n at or below the current bow nothing is pressed. The assert also
    // ends the loop, so a press that fails cannot leave it spinning.
    void ShowBow(int n) {
        while (econ().currentBow < n) ASSERT_TRUE(Press("MenuCanvas/Upgrades/NextBow"));
        h->StepSeconds(0.5);
    }
    const EconomyUI& ui() { return econ().economyUI; }
    // Asks for the whole chain of parents, so an object under a hidden panel is not visible even
    // if its own switch is on. Null counts as not visible.
    bool Visible(GameObject* g) { return g && g->activeInHierarchy(); }
    bool Visible(Component* c) { return c && c->gameObject()->activeInHierarchy(); }
    Button* BowBuy() { return h->Find("MenuCanvas/Upgrades/BowButtons/Buy")->GetComponent<Button>(); }
    Button* BowUpgrade() { return h->Find("MenuCanvas/Upgrades/BowButtons/Upgrade")->GetComponent<Button>(); }
};

TEST_F(Armory, AFreshInstallOwnsAndEquipsTheFirstBow) {
    OpenArmory();
    EXPECT_EQ(econ().currentBow, 0);
    EXPECT_EQ(Text("MenuCanvas/Upgrades/BowName"), "HUNTER BOW");
    EXPECT_EQ(Text("MenuCanvas/Upgrades/SideBar/BowPanel/Status"), "EQUIPPED");
    EXPECT_FALSE(Visible(ui().equipButton));
    EXPECT_FALSE(Shown("MenuCanvas/Upgrades/BowButtons/Buy"));
    EXPECT_FALSE(Visible(ui().bowLockImage));
    EXPECT_TRUE(Shown("MenuCanvas/Upgrades/BowButtons/Upgrade"));
    EXPECT_EQ(Text("MenuCanvas/Upgrades/BowButtons/Upgrade/Cost"), "500");
    // The bars show a rating as a share of 1000: attack 300 fills 0.3, and the preview adds the
    // first step's 50 to reach 0.35.
    EXPECT_FLOAT_EQ(ui().bowAttackFiller->fillAmount, 0.3f);
    EXPECT_FLOAT_EQ(ui().bowAttackUpgradeFiller->fillAmount, 0.35f);
    EXPECT_FLOAT_EQ(ui().bowPowerFiller->fillAmount, 0.3f);
    EXPECT_TRUE(econ().arrowEconomy[0].isUnlocked);
    // Starts at 1 because bow 0 is owned from the start.
    for (size_t n = 1; n < econ().bowEconomy.size(); ++n) EXPECT_FALSE(econ().bowEconomy[n].isUnlocked);
    // Scene objects count from 1 and the economy's lists from 0, so Bow1 is bow 0.
    EXPECT_TRUE(Shown("WeaponShowcase/Bows/Bow1"));
    EXPECT_FALSE(Shown("WeaponShowcase/Bows/Bow2"));
}

TEST_F(Armory, BuyingABowOneBelowItsPriceChangesNothingButStillCues) {
    OpenArmory(2499);
    ShowBow(1);
    EXPECT_EQ(Text("MenuCanvas/Upgrades/SideBar/BowPanel/Status"), "BUY IT NOW");
    EXPECT_EQ(Text("MenuCanvas/Upgrades/BowButtons/Buy/Price"), "2500");
    EXPECT_TRUE(Visible(ui().bowLockImage));
    EXPECT_FALSE(BowBuy()->interactable);
    EXPECT_FALSE(Shown("MenuCanvas/Upgrades/BowButtons/Upgrade")) << "a bow not owned offers no upgrade";
    econ().BuyBow();  // the button is not pressable; the operation refuses by itself too
    EXPECT_EQ(sound().SoundAudioSourceTwo->clip, sound().weaponUnlockSoundClip);
    EXPECT_TRUE(sound().SoundAudioSourceTwo->isPlaying());
    EXPECT_EQ(Constants::GetCoins(), 2499);
    // The first argument picks the kind, 0 for bows and 1 for arrows, and the second the index
    // within it.
    EXPECT_EQ(Constants::GetWeaponLockStatus(0, 1), 0);
    EXPECT_FALSE(econ().bowEconomy[1].isUnlocked);
}

TEST_F(Armory, BuyingABowAtExactlyItsPriceOwnsItWithoutEquippingIt) {
    OpenArmory(2500);
    ShowBow(1);
    ASSERT_TRUE(BowBuy()->interactable);
    ASSERT_TRUE(Press("MenuCanvas/Upgrades/BowButtons/Buy"));
    EXPECT_EQ(Constants::GetCoins(), 0);
    EXPECT_EQ(Text("MenuCanvas/Header/Cash/Value"), "0");
    // A purchase is recorded in two places, the lock status and the bow's own entry, while the
    // current weapon stays bow 0.
    EXPECT_EQ(Constants::GetWeaponLockStatus(0, 1), 1);
    EXPECT_EQ(Constants::GetBow(1), 1);
    EXPECT_EQ(Constants::GetCurrentWeapon(), 0);
    // The shine is timed: still up 0.1 s after the purchase and gone at 0.5 s, so the length of
    // both waits matters.
    h->StepSeconds(0.1);
    EXPECT_TRUE(Shown("MenuCanvas/Upgrades/Shine"));
    h->StepSeconds(0.4);
    EXPECT_FALSE(Shown("MenuCanvas/Upgrades/Shine"));
    // An owned bow that is not equipped shows the equip button in place of the status text;
    // equipping swaps the two.
    EXPECT_TRUE(Visible(ui().equipButton));
    EXPECT_FALSE(Visible(ui().bowStatusText));
    EXPECT_FALSE(Shown("MenuCanvas/Upgrades/BowButtons/Buy"));
    EXPECT_TRUE(Shown("MenuCanvas/Upgrades/BowButtons/Upgrade"));
}

TEST_F(Armory, EquippingStoresTheBowAndShowsItEquipped) {
    // Ownership is written straight to storage, before the menu opens, so the test needs no cash.
    Constants::SetWeaponLockStatus(0, 2, 1);
    OpenArmory();
    ShowBow(2);
    ASSERT_TRUE(Press("MenuCanvas/Upgrades/BowButtons/Equip"));
    EXPECT_EQ(Constants::GetCurrentWeapon(), 2);
    EXPECT_EQ(econ().currentEquippedBow, 2);
    EXPECT_EQ(sound().SoundAudioSourceOne->clip, sound().weaponEquipSoundClip);
    EXPECT_EQ(ui().bowStatusText->text, "EQUIPPED");
    EXPECT_TRUE(Visible(ui().bowStatusText));
    EXPECT_FALSE(Visible(ui().equipButton));
}

TEST_F(Armory, AfterTheLastStepTheUpgradeSaysMaxAndTakesNoCash) {
    OpenArmory(10000);
    // Bow 0 has two steps: 500 (+50 to each rating) and 900 (+100); its attack is 300.
    for (int expectedCost : {500, 900}) {
        SCOPED_TRACE(expectedCost);
        ASSERT_EQ(Text("MenuCanvas/Upgrades/BowButtons/Upgrade/Cost"), std::to_string(expectedCost));
        // Read anew each round, as the cash falls from 10000 to 9500 and then to 8600.
        const int before = Constants::GetCoins();
        ASSERT_TRUE(Press("MenuCanvas/Upgrades/BowButtons/Upgrade"));
        EXPECT_EQ(Constants::GetCoins(), before - expectedCost);
        h->StepSeconds(0.5);
    }
    EXPECT_EQ(Text("MenuCanvas/Upgrades/BowButtons/Upgrade/Cost"), "MAX");
    EXPECT_FALSE(BowUpgrade()->interactable);
    // A step's bonus replaces the one before it instead of adding to it: 300 + 100 = 400 fills
    // 0.4, where a running sum of 50 and 100 would give 0.45.
    EXPECT_FLOAT_EQ(ui().bowAttackFiller->fillAmount, 0.4f) << "the current rating rises with the bought steps";
    econ().BuyBowUpgrade();
    EXPECT_EQ(Constants::GetCoins(), 10000 - 500 - 900);
    // The stored number counts the steps bought, so with two steps 2 means that none is left.
    EXPECT_EQ(Constants::GetWeaponNextUpgrade(0, 0), 2);
}

TEST_F(Armory, AStoredCountBeyondTheStepsReadsAsTheLastStep) {
    Constants::SetWeaponNextUpgrade(0, 0, 4);  // left by an earlier version that kept selling
    // Kind 1, so this is the count of the first arrow; both kinds have to cope with a count that
    // is too high.
    Constants::SetWeaponNextUpgrade(1, 0, 9);
    OpenArmory(10000);
    EXPECT_EQ(Text("MenuCanvas/Upgrades/BowButtons/Upgrade/Cost"), "MAX");
    EXPECT_FALSE(BowUpgrade()->interactable);
    // The same fill as with both steps properly bought, so a count of 4 is read as 2.
    EXPECT_FLOAT_EQ(ui().bowAttackFiller->fillAmount, 0.4f);
    econ().BuyBowUpgrade();
    ASSERT_TRUE(Press("MenuCanvas/Upgrades/Tabs/Arrow"));
    h->StepSeconds(0.5);
    EXPECT_EQ(ui().arrowUpgradeText->text, "MAX");
    econ().BuyArrowUpgrade();
    EXPECT_EQ(Constants::GetCoins(), 10000);
    // The limit applies on reading only; the stored 4 is not rewritten.
    EXPECT_EQ(Constants::GetWeaponNextUpgrade(0, 0), 4);
}

TEST_F(Armory, AnUpgradeCostingMoreThanTheCashIsRefused) {
    // One coin short of the first step's price of 500.
    OpenArmory(499);
    EXPECT_FALSE(BowUpgrade()->interactable);
    econ().BuyBowUpgrade();
    EXPECT_EQ(Constants::GetCoins(), 499);
    EXPECT_EQ(Constants::GetWeaponNextUpgrade(0, 0), 0);
}

TEST_F(Armory, ABowWithoutUpgradeStepsShowsEmptyPreviewsAndNoUpgradeButton) {
    Constants::SetWeaponLockStatus(0, 4, 1);
    OpenArmory(50000);
    ShowBow(4);
    ASSERT_TRUE(econ().bowEconomy[4].upgrades.empty());
    // -1 stands for a bow that has no step to offer, as opposed to 0, the first step.
    EXPECT_EQ(econ().nextUpgrade, -1);
    EXPECT_FALSE(Shown("MenuCanvas/Upgrades/BowButtons/Upgrade"));
    for (Image* fill : {ui().bowAttackUpgradeFiller, ui().bowSpeedUpgradeFiller, ui().bowStabilityUpgradeFiller, ui().bowConvergentUpgradeFiller})
        EXPECT_EQ(fill->fillAmount, 0.f);
    EXPECT_FALSE(Shown("MenuCanvas/Upgrades/NextBow")) << "the last bow";
    econ().BuyBowUpgrade();
    EXPECT_EQ(Constants::GetCoins(), 50000);
}

TEST_F(Armory, ArrowsAreBoughtAndUpgradedOnTheirOwnTab) {
    OpenArmory(5000);
    ASSERT_TRUE(Press("MenuCanvas/Upgrades/Tabs/Arrow"));
    h->StepSeconds(0.5);
    EXPECT_TRUE(Shown("MenuCanvas/Upgrades/SideBar/ArrowPanel"));
    EXPECT_FALSE(Shown("MenuCanvas/Upgrades/SideBar/BowPanel"));
    EXPECT_TRUE(Shown("MenuCanvas/Upgrades/ArrowButtons"));
    EXPECT_FALSE(Shown("MenuCanvas/Upgrades/BowButtons"));
    EXPECT_FALSE(Shown("MenuCanvas/Upgrades/BowName"));
    // The two tab pictures switch together: the chosen tab wears its on sprite, the other its off
    // sprite.
    EXPECT_EQ(ui().weaponArrowImage->sprite, ui().weaponArrowOnSprite);
    EXPECT_EQ(ui().weaponBowImage->sprite, ui().weaponBowOffSprite);
    EXPECT_TRUE(Shown("WeaponShowcase/Arrows/Arrow1"));
    EXPECT_FALSE(Shown("WeaponShowcase/Bows"));
    EXPECT_EQ(Text("MenuCanvas/Upgrades/SideBar/ArrowPanel/Name"), "Wooden Arrow");
    EXPECT_EQ(Text("MenuCanvas/Upgrades/SideBar/ArrowPanel/Status"), "");

    ASSERT_TRUE(Press("MenuCanvas/Upgrades/SideBar/ArrowPanel/Picks/Arrow2"));
    h->StepSeconds(0.5);
    EXPECT_EQ(Text("MenuCanvas/Upgrades/SideBar/ArrowPanel/Status"), "Buy It Now");
    EXPECT_EQ(Text("MenuCanvas/Upgrades/ArrowButtons/Buy/Price"), "1500");
    ASSERT_TRUE(Press("MenuCanvas/Upgrades/ArrowButtons/Buy"));
    // 5000 less the price of 1500.
    EXPECT_EQ(Constants::GetCoins(), 3500);
    EXPECT_EQ(Constants::GetWeaponLockStatus(1, 1), 1);
    EXPECT_EQ(Constants::GetArrow(1), 1);
    // An arrow owned is not sold again: its BUY button is gone and a buy charges nothing.
    EXPECT_FALSE(Shown("MenuCanvas/Upgrades/ArrowButtons/Buy"));
    econ().BuyArrow();
    EXPECT_EQ(Constants::GetCoins(), 3500);
    EXPECT_EQ(Constants::GetWeaponLockStatus(1, 1), 1);
    ASSERT_TRUE(Press("MenuCanvas/Upgrades/SideBar/ArrowPanel/Picks/Arrow1"));
    h->StepSeconds(0.5);
    EXPECT_FALSE(Shown("MenuCanvas/Upgrades/ArrowButtons/Buy")) << "the first arrow is owned from the start";

    // Back to the second arrow, because the upgrade button acts on the arrow picked last.
    ASSERT_TRUE(Press("MenuCanvas/Upgrades/SideBar/ArrowPanel/Picks/Arrow2"));
    h->StepSeconds(0.5);
    ASSERT_TRUE(Press("MenuCanvas/Upgrades/ArrowButtons/Upgrade"));
    // The first step of this arrow costs 700, taken from the 3500 left.
    EXPECT_EQ(Constants::GetCoins(), 2800);
    EXPECT_EQ(Constants::GetWeaponNextUpgrade(1, 1), 1);
}

TEST_F(Armory, BackFromTheArmoryReturnsToTheMainMenu) {
    OpenArmory();
    EXPECT_TRUE(Shown("WeaponShowcase/WeaponCamera"));
    ASSERT_TRUE(Press("MenuCanvas/Upgrades/Back"));
    EXPECT_TRUE(Shown("MenuCanvas/MainMenu"));
    EXPECT_FALSE(Shown("MenuCanvas/Upgrades"));
    // activeSelf reads the object's own switch and ignores hidden parents, unlike the check made
    // by Visible.
    EXPECT_TRUE(menu().weaponCamera->activeSelf()) << "the weapon camera itself stays switched on";
}

}  // namespace
