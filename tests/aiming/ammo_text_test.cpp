/*
 * Checks that a HUD text shows the weapon's two counts as "1 / 14" and is rewritten when one
 * changes. The rig puts the counter on a child of a panel; a test writes counts, steps a frame and
 * reads the text back. Text planted by hand between steps reveals whether a redraw happened.
 */
#include <gtest/gtest.h>

#include "aiming/ammo_text.h"
#include "aiming_fixture.h"

using namespace engine;
using namespace aiming_test;
using quiver::AmmoText;

namespace {

struct AmmoRig {
    AmmoRig() {
        Boot(h, [this] {
            panel = Panel("ArrowCount");
            text = Panel("Count", panel)->AddComponent<Text>();
            ammo = text->gameObject()->AddComponent<AmmoText>();
            ammo->textColor = Color(1, 0.8f, 0.2f, 1);
        });
    }
    // The weapon's counts for the next frame.
    void Counts(int loaded, int reserve) {
        ammo->ammoGui = loaded;
        ammo->ammoGui2 = reserve;
    }
    testing_support::Harness h;
    GameObject* panel = nullptr;
    Text* text = nullptr;
    AmmoText* ammo = nullptr;
};

TEST(AmmoText, DrawsLoadedAndReserveInTheTextColour) {
    AmmoRig rig;
    rig.Counts(1, 14);
    rig.h.Step();
    EXPECT_EQ(rig.text->text, "1 / 14");
    EXPECT_EQ(rig.text->color, Color(1, 0.8f, 0.2f, 1));
    rig.ammo->showMags = false;
    // The loaded count changes along with showMags, so this frame has a changed count to redraw
    // on. The 0 is left out and the reserve stands alone.
    rig.Counts(0, 14);
    rig.h.Step();
    EXPECT_EQ(rig.text->text, "14");
}

TEST(AmmoText, RedrawsOnlyWhenACountChanges) {
    AmmoRig rig;
    rig.Counts(1, 14);
    rig.h.Step();
    rig.text->SetText("untouched");
    rig.h.Step();
    EXPECT_EQ(rig.text->text, "untouched") << "counts unchanged";
    rig.Counts(0, 14);  // the arrow left the bow
    rig.h.Step();
    EXPECT_EQ(rig.text->text, "0 / 14");
    rig.Counts(1, 13);
    rig.h.Step();
    EXPECT_EQ(rig.text->text, "1 / 13");
}

TEST(AmmoText, ReactivationRedrawsOnItsFirstFrame) {
    AmmoRig rig;
    rig.Counts(1, 14);
    rig.h.Step();
    rig.text->SetText("stale");
    // The counts stay 1 and 14 throughout, so the redraw below can come from the reactivation
    // alone.
    rig.panel->SetActive(false);
    rig.h.Step();
    rig.panel->SetActive(true);
    rig.h.Step();
    EXPECT_EQ(rig.text->text, "1 / 14");
}

}  // namespace
