// The menu's dialogs: the loading panel, the power dialog and its "no video" note, the
// required-weapon dialog, the daily bonus row and the exit question.
#include <string>

#include "platform/engine/icons.h"
#include "scenes/menu_scene_parts.h"
#include "scenes/ui_builder.h"
#include "progression/time_management.h"
#include "services/cs_utility.h"

namespace quiver::menu_scene {

using namespace engine;

namespace {

// Makes the power dialog and the note that no video is available. They are two separate dialogs on
// the canvas, so closing the note leaves the power dialog as it was.
void BuildPowerDialog(Build& b) {
    Menu& m = *b.menu;
    EconomyManager& econ = *b.econ;
    m.UserPowerUI = ui::MakeDialog(b.canvas, "PowerDialog", {1000, 720}, "Box", true);
    // "Box" is the name given to MakeDialog one line above. The contents go into that child and it
    // is looked up by name, so the two strings must agree.
    GameObject* box = m.UserPowerUI->FindChild("Box");
    ui::MakeImage(box, "Icon", Icons::Get(Icon::Power, 96), ui::Place::Top(96, -30, 96));
    ui::MakeLabel(box, "Title", "POWER", ui::Place::Top(80, -130), {.fontSize = 56, .bold = true});
    ui::MakeLabel(box, "Info", "EVERY LEVEL TAKES 2 BARS. A BAR COMES BACK EVERY 2 MINUTES.", ui::Place::Top(100, -210, 900),
                  {.fontSize = 30});
    ui::MakeTextButton(box, "Video", "WATCH A VIDEO  +1 BAR", ui::Place::Center({0, -30}, {640, 100}), [&econ] {
        econ.WatchVideoToGetUserPower();
        // Without the ad service no video can come: say so instead of doing nothing.
        const TimeManagement* tm = TimeManagement::instance.get();
        // The note needs three things: no ad service, a timekeeper, and room for another bar. At 8
        // of 8 bars, for example, the last test fails and the note stays away, since a missing
        // video is not what holds the player back.
        if (!CSUtility::Instance() && tm && tm->currentUserPower < tm->maxUserPower) econ.NoRewardedPanelActive();
    });
    // Wide enough for each price on one line.
    ui::ButtonStyle price = ui::style::Secondary;
    // `price` is a copy, so the smaller font applies to the two gold buttons and leaves the shared
    // Secondary style alone.
    price.label.fontSize = 30;
    // The two buttons are 440 wide with their middles at -235 and 235, so they end 15 short of the
    // centre line on either side, 30 apart.
    ui::MakeTextButton(box, "OneBar", "+1 BAR  FOR 5 GOLD", ui::Place::Center({-235, -160}, {440, 100}),
                       [&econ] { econ.GetUserPowerWithCoins(); }, price);
    ui::MakeTextButton(box, "FullPower", "+8 BARS  FOR 32 GOLD", ui::Place::Center({235, -160}, {440, 100}),
                       [&econ] { econ.GetUserPowerFull(); }, price);
    m.AddBackButton(ui::MakeButton(box, "Close", ui::Place::At({1, 1}, {-20, -20}, {80, 80}), [&m] {
        m.ObjectDisabler(m.UserPowerUI);  // the click
        m.ClosePowerDialog();
    }, ui::style::Secondary));
    // The button went straight into AddBackButton, so it is found again by its name to receive its
    // icon. Renaming "Close" above means renaming it here too.
    ui::MakeImage(box->FindChild("Close"), "Icon", Icons::Get(Icon::Close, 56, true), ui::Place::Center({0, 0}, {56, 56}));

    // The note is made after the power dialog on the same canvas, so it lies over that dialog when
    // both are open.
    econ.NoRewardedPanel = ui::MakeDialog(b.canvas, "NoRewarded", {820, 420}, "Box", true);
    GameObject* note = econ.NoRewardedPanel->FindChild("Box");
    ui::MakeLabel(note, "Text", "NO VIDEO IS AVAILABLE RIGHT NOW.\nPLEASE TRY AGAIN LATER.", ui::Place::Center({0, 50}, {740, 160}),
                  {.fontSize = 36});
    m.AddBackButton(
        ui::MakeTextButton(note, "Ok", "OK", ui::Place::Bottom({0, 40}, {260, 96}), [&m, &econ] { m.ObjectDisabler(econ.NoRewardedPanel); }));
}

// The heading and text widgets are stored in the economy's UI record; the text starts empty and
// must be set before the dialog is shown. The dialog has three ways out: play anyway, go to the
// armory, or close.
void BuildRequiredWeaponDialog(Build& b) {
    Menu& m = *b.menu;
    EconomyUI& ui = b.ui();
    ui.requiredWeaponDialog = ui::MakeDialog(b.canvas, "RequiredWeapon", {1000, 620}, "Box", true);
    GameObject* box = ui.requiredWeaponDialog->FindChild("Box");
    ui::MakeImage(box, "Icon", Icons::Get(Icon::Bow, 96), ui::Place::Top(96, -30, 96));
    ui.requiredWeaponHeadingText = ui::MakeLabel(box, "Heading", "REQUIRED WEAPON", ui::Place::Top(80, -130), {.fontSize = 52, .bold = true});
    ui.requiredWeaponText = ui::MakeLabel(box, "Text", "", ui::Place::Center({0, 20}, {900, 160}), {.fontSize = 34});
    ui::MakeTextButton(box, "Ignore", "PLAY ANYWAY", ui::Place::Bottom({-215, 50}, {410, 100}), [&m] { m.Ignore(); },
                       ui::style::Secondary);
    ui::MakeTextButton(box, "Armory", "TO THE ARMORY", ui::Place::Bottom({215, 50}, {410, 100}),
                       [&m] { m.GoToUpgradeFromRequiredWeaponDialog(); }, ui::style::Positive);
    // Closing returns to the level selection. That panel is looked up through `m` at the click and
    // not when the dialog is built, while the dialog's own pointer is copied into the handler.
    m.AddBackButton(ui::MakeButton(box, "Close", ui::Place::At({1, 1}, {-20, -20}, {80, 80}), [&m, dialog = ui.requiredWeaponDialog] {
        m.ObjectDisabler(dialog);
        m.ObjectEnabler(m.LevelSelection);
    }, ui::style::Secondary));
    ui::MakeImage(box->FindChild("Close"), "Icon", Icons::Get(Icon::Close, 56, true), ui::Place::Center({0, 0}, {56, 56}));
}

// Fills the DailyBonus component with its pictures and makes one button per day in the content.
// Without bonus content the row is simply empty and the dialog still works.
void BuildDailyBonusDialog(Build& b) {
    Menu& m = *b.menu;
    DailyBonus& bonus = *b.bonus;
    bonus.cashImageEffect = Icons::Panel({220, 300}, {.fill = {0.30f, 0.75f, 0.38f, 1}, .radius = 26, .shade = 0.3f});
    bonus.goldImageEffect = Icons::Panel({220, 300}, {.fill = {1.0f, 0.78f, 0.20f, 1}, .radius = 26, .shade = 0.3f});
    bonus.cashSprite01 = Icons::Get(Icon::Cash, 96);
    bonus.cashSprite02 = Icons::Get(Icon::Cash, 128);
    bonus.goldSprite01 = Icons::Get(Icon::Coin, 96);
    bonus.goldSprite02 = Icons::Get(Icon::Gold, 128);
    // Days not yet reached are dimmed, their rewards still recognisable.
    bonus.otherDayColor = {0.46f, 0.48f, 0.53f, 0.92f};
    bonus.dailyBonusUIObject = ui::MakeDialog(b.canvas, "DailyBonus", {1780, 640}, "Box", true);
    GameObject* box = bonus.dailyBonusUIObject->FindChild("Box");
    ui::MakeLabel(box, "Title", "DAILY BONUS", ui::Place::Top(80, -26), {.fontSize = 56, .bold = true});
    ui::MakeLabel(box, "Info", "COME BACK EVERY DAY FOR A BIGGER REWARD", ui::Place::Top(50, -100), {.fontSize = 30});
    GameObject* days = ui::MakeRect(box, "Days", ui::Place::Center({0, -30}, {1700, 320}));
    // The list is copied before the loop because the loop takes its count from the component's
    // copy and writes the button pointers into that same copy.
    bonus.dailyBonuses = b.content.dailyBonuses;
    const int count = static_cast<int>(bonus.dailyBonuses.size());
    for (int i = 0; i < count; ++i) {
        // Centres the row for any number of days. Seven days give x from -708 to 708 in steps of
        // 236; the buttons are 230 wide, so 6 is left between neighbours and the outer edges at
        // 823 stay within the 1700 wide row.
        const float x = (static_cast<float>(i) - (count - 1) / 2.f) * 236;
        // Layout the bonus relies on: the button's child 0 is the glow; under it 0 the reward
        // picture, 2 the amount.
        Button* button = ui::MakeButton(days, "Day" + std::to_string(i + 1), ui::Place::Center({x, 0}, {230, 310}),
                                        [&bonus, i] { bonus.GiveBonus(i); }, {Color::white(), 28});
        GameObject* glow = ui::MakeImage(button->gameObject(), "Glow", nullptr, ui::Place::Fill(5))->gameObject();
        // The glow has to cover the button up to its inset of 5, so it is allowed to stretch
        // instead of keeping its sprite's proportions.
        glow->GetComponent<Image>()->preserveAspect = false;
        // The order of these three calls sets the child indexes: Reward 0, Day 1, Amount 2.
        // Anything new under the glow has to be added after Amount, or the bonus would write to
        // the wrong child.
        ui::MakeImage(glow, "Reward", nullptr, ui::Place::Center({0, 20}, {120, 120}));
        // Labels count from 1, while GiveBonus receives the index counted from 0: the button
        // marked DAY 1 calls GiveBonus(0).
        ui::MakeLabel(glow, "Day", "DAY " + std::to_string(i + 1), ui::Place::Top(50, -12), {.fontSize = 30, .bold = true});
        ui::MakeLabel(glow, "Amount", "", ui::Place::Bottom({0, 24}, {200, 56}), {.fontSize = 40, .bold = true});
        bonus.dailyBonuses[static_cast<size_t>(i)].bonusButton = button;
    }
    // This hides the dialog without calling GiveBonus, so putting the bonus off does not collect
    // it.
    m.AddBackButton(ui::MakeTextButton(box, "Later", "LATER", ui::Place::Bottom({0, 30}, {260, 90}),
                                       [&m, &bonus] { m.ObjectDisabler(bonus.dailyBonusUIObject); }, ui::style::Secondary));
}

// STAY, not QUIT, is the button registered with AddBackButton, so going back from this question
// keeps the game running.
void BuildExitDialog(Build& b) {
    Menu& m = *b.menu;
    m.exit_dialogue = ui::MakeDialog(b.canvas, "ExitDialog", {820, 420}, "Box", true);
    GameObject* box = m.exit_dialogue->FindChild("Box");
    ui::MakeLabel(box, "Text", "LEAVE THE FOREST?", ui::Place::Center({0, 60}, {740, 120}), {.fontSize = 48, .bold = true});
    ui::MakeTextButton(box, "Yes", "QUIT", ui::Place::Bottom({-160, 40}, {280, 96}), [&m] { m.exitGame(); });
    m.AddBackButton(ui::MakeTextButton(box, "No", "STAY", ui::Place::Bottom({160, 40}, {280, 96}), [&m] { m.ObjectDisabler(m.exit_dialogue); },
                                       ui::style::Positive));
}

}  // namespace

// Needs the canvas, the three controllers and the daily bonus content to be in `b` already. The
// widgets are stored in the fields of Menu, EconomyManager and DailyBonus, which open the dialogs
// later.
void BuildDialogs(Build& b) {
    Menu& m = *b.menu;
    // The panel covers the whole canvas and is almost opaque, so the menu barely shows through
    // while a level loads.
    m.Loading = ui::MakePanel(b.canvas, "Loading", ui::Place::Fill(), {{0.05f, 0.07f, 0.09f, 0.96f}, 0});
    ui::MakeLabel(m.Loading, "Text", "LOADING...", ui::Place::Center({0, 0}, {800, 120}), {.fontSize = 64, .bold = true});
    m.Loading->SetActive(false);
    BuildPowerDialog(b);
    BuildRequiredWeaponDialog(b);
    BuildDailyBonusDialog(b);
    BuildExitDialog(b);
}

}  // namespace quiver::menu_scene
