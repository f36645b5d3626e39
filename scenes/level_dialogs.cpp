// The level's dialogs: loading, objective (with the typed sentence), pause with the star
// objectives, the out-of-arrows notice, fail with its hint and revive, complete with stars, cash,
// gold, experience and the double-cash offer, and the rate dialog.
#include "level/gameplay_script_handler.h"
#include "level/loading_bar.h"
#include "level/objective.h"
#include "scenes/link_addresses.h"
#include "platform/engine/icons.h"
#include "scenes/level_scene_parts.h"
#include "scenes/level_sprites.h"
#include "scenes/promotion_icon.h"
#include "scenes/ui_builder.h"
#include "store/constants.h"

namespace quiver::level_scene {

using namespace engine;
using ui::Place;

namespace {

// Also tints the emblem and the bar of the loading panel, not only the titles.
constexpr Color kTitle{1.0f, 0.82f, 0.30f, 1};
constexpr Color kSoft{1, 1, 1, 0.78f};

// The height y is measured from the dialog's centre, so it has to suit the dialog's size: 300 in
// one 760 high, 180 in one 560 high.
Text* Title(GameObject* d, const char* text, float y) {
    return ui::MakeLabel(d, "Title", text, Place::Center({0, y}, {900, 80}), {.fontSize = 58, .color = kTitle, .bold = true});
}

// A button with an icon at its left and the label in the room to the icon's right, so the
// label's first letter never sits under the icon.
Button* IconButton(GameObject* parent, const char* name, const char* label, Icon icon, Vector2 at, std::function<void()> onClick,
                   const ui::ButtonStyle& style = ui::style::Primary) {
    constexpr Vector2 kSize{300, 96};
    // Worked out, the label starts at 22 + 50 + 8 = 80 and ends 14 before the right edge. In a
    // button 300 wide it is therefore 300 - 94 = 206 wide, and its centre moves right by (80 - 14)
    // / 2 = 33. The label's Place below stretches over the button and applies these two numbers,
    // so it follows when a constant changes.
    constexpr float kIconLeft = 22, kIcon = 50, kLabelLeft = kIconLeft + kIcon + 8, kLabelRight = 14;
    Button* b = ui::MakeButton(parent, name, Place::Center(at, kSize), std::move(onClick), style);
    ui::MakeImage(b->gameObject(), "Icon", Icons::Get(icon, 64), Place::Left({kIconLeft, 0}, {kIcon, kIcon}));
    ui::TextStyle text = style.label;
    // Fixed here whatever the style says, so that icon buttons of different styles have labels of
    // one size.
    text.fontSize = 34;
    ui::MakeLabel(b->gameObject(), "Label", label,
                  Place{{0, 0}, {1, 1}, {0.5f, 0.5f}, {(kLabelLeft - kLabelRight) / 2, 0}, {-(kLabelLeft + kLabelRight), -16}}, text);
    return b;
}

// The panel fills the screen and its colour is fully opaque, so the scene behind it cannot be seen
// while it is up.
void BuildLoading(GameObject* canvas, Gameplay_Script_Handler& gsh) {
    GameObject* g = ui::MakePanel(canvas, "Loading", Place::Fill(), {{0.04f, 0.06f, 0.08f, 1}, 0});
    ui::MakeImage(g, "Emblem", Icons::Get(Icon::Bow, 256), Place::Center({0, 190}, {220, 220}), kTitle);
    ui::MakeLabel(g, "Title", "QUIVER", Place::Center({0, 5}, {800, 130}), {.fontSize = 96, .color = Color::white(), .bold = true});
    Image* fill = ui::MakeFillBar(g, "Bar", Place::Center({0, -110}, {640, 18}), kTitle, {1, 1, 1, 0.12f});
    ui::MakeLabel(g, "Text", "LOADING...", Place::Center({0, -160}, {600, 50}), {.fontSize = 32, .color = kSoft});
    // The component sits on the panel itself and gets the bar's fill image, the one part of the
    // panel that shows progress.
    auto* bar = g->AddComponent<LoadingBar>();
    bar->fill = fill;
    g->SetActive(false);
    gsh.loadingScreenObject = g;
}

void BuildObjectiveDialog(GameObject* canvas, Gameplay_Script_Handler& gsh) {
    GameObject* d = ui::MakeDialog(canvas, "Objective Dialog", {1200, 820}, "Window", false);
    // Child 2 holds the mission sentence as its child 1, where the typewriter writes.
    GameObject* mission = ui::MakeRect(d, "Mission", Place::Center({0, 230}, {1080, 260}));
    // Made before the sentence so that the sentence becomes child 1. For the same reason nothing
    // may be added to the dialog ahead of the mission block, or the block would no longer be child
    // 2.
    ui::MakeLabel(mission, "Heading", "MISSION", Place::Top(70, 0), {.fontSize = 52, .color = kTitle, .bold = true});
    ui::MakeLabel(mission, "Sentence", "", Place{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -40}, {-40, -90}},
                  {.fontSize = 38, .color = Color::white()});

    GameObject* stars = ui::MakeRect(d, "Stars", Place::Center({-150, -20}, {760, 220}));
    // Addresses of the handler's three separate fields, so that one loop can create the rows and
    // store each label where the handler looks for it.
    Text** texts[3] = {&gsh.firstObjectiveStarText, &gsh.secondObjectiveStarText, &gsh.thirdObjectiveStarText};
    for (int i = 0; i < 3; ++i) {
        // Rows at 70, 0 and -70: the first objective is on top.
        const float y = 70 - 70.f * static_cast<float>(i);
        GameObject* row = ui::MakeRect(stars, ("Star " + std::to_string(i + 1)).c_str(), Place::Center({0, y}, {760, 64}));
        ui::MakeImage(row, "Icon", Icons::Get(Icon::StarEmpty, 64), Place::Left({10, 0}, {52, 52}));  // not yet earned
        *texts[i] = ui::MakeLabel(row, "Text", "", Place::Left({84, 0}, {670, 60}),
                                  {.fontSize = 32, .color = Color::white(), .alignment = TextAnchor::MiddleLeft});
    }

    GameObject* counts = ui::MakeRect(d, "Counts", Place::Center({390, -20}, {300, 220}));
    // The order is fixed by the index used next: 0 is the arrow, 1 the bullet for mode 1.
    gsh.objectiveArrowIconSprites = {Icons::Get(Icon::Arrow, 96), BulletSprite()};
    // The mode is read once, while the dialog is built, so Constants::Mode must be set before then
    // for the right icon to start with.
    gsh.objectiveArrowIcon =
        ui::MakeImage(counts, "Arrow Icon", gsh.objectiveArrowIconSprites[Constants::Mode == 1 ? 1 : 0], Place::Center({-70, 50}, {70, 70}));
    gsh.objectiveArrowText = ui::MakeLabel(counts, "Arrows", "0", Place::Center({50, 50}, {140, 70}),
                                           {.fontSize = 48, .color = Color::white(), .bold = true});
    // The arrow and target counts start at "0" and are reached through the handler's fields; the
    // icons beside them need no field, except the arrow's, which can change its sprite.
    ui::MakeImage(counts, "Target Icon", TargetSprite(), Place::Center({-70, -50}, {70, 70}), {1, 0.35f, 0.3f, 1});
    gsh.objectiveEnemyText = ui::MakeLabel(counts, "Targets", "0", Place::Center({50, -50}, {140, 70}),
                                           {.fontSize = 48, .color = Color::white(), .bold = true});

    // A hint may take two lines.
    gsh.hintText = ui::MakeLabel(d, "Hint", "", Place::Center({0, -205}, {1080, 84}), {.fontSize = 30, .color = {0.55f, 0.85f, 1, 1}});
    // Captures the handler by reference, as the other buttons do with the handler or the
    // objective, so both must outlive the dialogs.
    ui::MakeTextButton(d, "OK", "OK", Place::Center({0, -320}, {320, 100}), [&gsh] { gsh.Ok_dailoug_pressed(); }, ui::style::Positive);
    // The dialog is hidden once it is complete, and the handler keeps the pointer to show it
    // later. The other dialogs end the same way.
    d->SetActive(false);
    gsh.objective_dailoug = d;
}

void BuildPause(GameObject* canvas, Gameplay_Script_Handler& gsh, Objective& objective) {
    GameObject* d = ui::MakeDialog(canvas, "Pause", {1000, 760}, "Window", false);
    Title(d, "PAUSED", 300);
    GameObject* list = ui::MakeRect(d, "Objectives", Place::Center({0, 90}, {860, 240}));
    for (int i = 0; i < 3; ++i) {
        GameObject* row = ui::MakeRect(list, ("Star " + std::to_string(i + 1)).c_str(),
                                       Place::Center({0, 75 - 75.f * static_cast<float>(i)}, {860, 64}));
        ui::MakeImage(row, "Icon", Icons::Get(Icon::StarEmpty, 64), Place::Left({20, 0}, {52, 52}));  // not yet earned
        // Appended in row order, so index 0 is the first star. Building the pause dialog a second
        // time for the same objective would add three more entries behind these.
        objective.objectiveStarsPausedText.push_back(
            ui::MakeLabel(row, "Text", "", Place::Left({94, 0}, {760, 60}),
                          {.fontSize = 32, .color = Color::white(), .alignment = TextAnchor::MiddleLeft}));
    }
    IconButton(d, "Resume", "RESUME", Icon::Play, {0, -110}, [&gsh] { gsh.ResumeGP(); }, ui::style::Positive);
    IconButton(d, "Restart", "RESTART", Icon::Restart, {-160, -240}, [&gsh] { gsh.restart_game_play(); }, ui::style::Secondary);
    IconButton(d, "Home", "HOME", Icon::Home, {160, -240}, [&gsh] { gsh.home(); }, ui::style::Secondary);
    d->SetActive(false);
    gsh.pause_dailoug = d;
}

// The handler holds the dialog and its text, but both buttons call the objective, which has the
// video offer and the closing of the notice.
void BuildNotice(GameObject* canvas, Gameplay_Script_Handler& gsh, Objective& objective) {
    // Opened over the pause dialog, and as large, so that none of the pause box shows around it.
    GameObject* d = ui::MakeDialog(canvas, "Notice", {1000, 760}, "Window", false);
    Title(d, "OUT OF ARROWS", 300);
    gsh.NoticeDialogText = ui::MakeLabel(d, "Text", "", Place::Center({0, 60}, {880, 200}), {.fontSize = 36, .color = Color::white()});
    IconButton(d, "Watch Video", "+2 ARROWS", Icon::Play, {-160, -200}, [&objective] { objective.WatchVideoToGetArrows(); },
               ui::style::Positive);
    IconButton(d, "Continue", "CONTINUE", Icon::Close, {160, -200}, [&objective] { objective.CloseNoticeDialog(); },
               ui::style::Secondary);
    d->SetActive(false);
    gsh.NoticeDialog = d;
}

void BuildFail(GameObject* canvas, Gameplay_Script_Handler& gsh, Objective& objective) {
    GameObject* d = ui::MakeDialog(canvas, "Level Failed", {1100, 700}, "Window", false);
    Title(d, "MISSION FAILED", 250);
    gsh.failureReasonText = ui::MakeLabel(d, "Reason", "", Place::Center({0, 100}, {980, 140}), {.fontSize = 36, .color = Color::white()});
    // The button is kept in a variable because the objective needs its object, icon and label
    // included, to handle the revive offer as one piece.
    Button* revive = IconButton(d, "Revive", "REVIVE", Icon::Play, {0, -50}, [&objective] { objective.WatchVideoToRevivePlayer(); },
                                ui::style::Positive);
    objective.watchVideoToRevivePlayer = revive->gameObject();
    IconButton(d, "Restart", "RESTART", Icon::Restart, {-160, -200}, [&gsh] { gsh.restart_game_play(); });
    IconButton(d, "Home", "HOME", Icon::Home, {160, -200}, [&gsh] { gsh.home(); }, ui::style::Secondary);
    // Lower left: the big banner takes the lower right.
    BuildPromotionIcon(d, Place::Center({-440, -175}, {170, 170}));
    d->SetActive(false);
    gsh.level_fail = d;
}

// Over the dialog whose video button was pressed: "+2 ARROWS", REVIVE or the double cash.
void BuildNoVideo(GameObject* canvas, Objective& objective) {
    GameObject* d = ui::MakeDialog(canvas, "No Video", {820, 420}, "Window", false);
    ui::MakeLabel(d, "Text", "NO VIDEO IS AVAILABLE RIGHT NOW.\nPLEASE TRY AGAIN LATER.", Place::Center({0, 50}, {740, 160}),
                  {.fontSize = 36, .color = Color::white()});
    // d is copied into the handler, since the local variable is gone by the time of a click. The
    // dialog is only hidden, so the next failed offer can show it again.
    ui::MakeTextButton(d, "Ok", "OK", Place::Center({0, -120}, {260, 96}), [d] { d->SetActive(false); });
    d->SetActive(false);
    objective.noVideoNote = d;
}

void BuildComplete(GameObject* canvas, Gameplay_Script_Handler& gsh, Objective& objective) {
    GameObject* d = ui::MakeDialog(canvas, "Level Complete", {1300, 860}, "Window", false);  // clear of the top banner
    Title(d, "MISSION COMPLETE", 370);

    GameObject* stars = ui::MakeRect(d, "Stars", Place::Center({0, 240}, {600, 150}));
    for (int i = 0; i < 3; ++i) {
        // Slots at -180, 0 and 180. The middle star is larger, 150 against 120, and is raised by
        // 10 below.
        const float x = -180 + 180.f * static_cast<float>(i), size = i == 1 ? 150.f : 120.f;
        GameObject* slot = ui::MakeRect(stars, ("Slot " + std::to_string(i + 1)).c_str(), Place::Center({x, i == 1 ? 10.f : 0.f}, {size, size}));
        // The empty outline is made first and so lies under the filled star of the same size.
        // Earning a star only takes activating the filled one, which covers the outline.
        ui::MakeImage(slot, "Empty", Icons::Get(Icon::StarEmpty, 128), Place::Fill());
        Image* star = ui::MakeImage(slot, "Star", Icons::Get(Icon::Star, 128), Place::Fill());
        star->gameObject()->SetActive(false);
        // Stored by index, not appended as in the pause dialog, so the array must already have its
        // three places.
        objective.starsObjectLevelComplete[static_cast<size_t>(i)] = star->gameObject();
    }

    GameObject* list = ui::MakeRect(d, "Objectives", Place::Center({0, 55}, {900, 200}));
    // Rows at 62, 0 and -62, in the same order as the stars above them.
    for (int i = 0; i < 3; ++i)
        objective.objectiveStarsText[static_cast<size_t>(i)] =
            ui::MakeLabel(list, ("Objective " + std::to_string(i + 1)).c_str(), "",
                          Place::Center({0, 62 - 62.f * static_cast<float>(i)}, {900, 56}), {.fontSize = 30, .color = kSoft});

    GameObject* rewards = ui::MakeRect(d, "Rewards", Place::Center({0, -110}, {1100, 100}));
    // Builds one reward card and returns its amount label, the part the handler writes to.
    // Capturing by reference is fine because the lambda is called only inside this function.
    auto reward = [&](const char* name, std::shared_ptr<const Sprite> icon, float x, Color tint) {
        GameObject* r = ui::MakePanel(rewards, name, Place::Center({x, 0}, {300, 86}), ui::style::Card);
        ui::MakeImage(r, "Icon", std::move(icon), Place::Left({18, 0}, {60, 60}), tint);
        return ui::MakeLabel(r, "Amount", "0", Place::At({0.62f, 0.5f}, {0, 0}, {190, 70}), {.fontSize = 40, .color = Color::white(), .bold = true});
    };
    // Cards 300 wide at -350, 0 and 350 leave gaps of 50 and span 1000 of the row's 1100.
    gsh.CompleteDialogueCashText = reward("Cash", Icons::Get(Icon::Cash, 96), -350, Color::white());
    gsh.CompleteDialogueGoldText = reward("Gold", Icons::Get(Icon::Gold, 96), 0, Color::white());
    gsh.CompleteDialogueExpText = reward("Experience", Icons::Get(Icon::Star, 96), 350, {0.55f, 0.85f, 1, 1});

    // 300 wide around -110, so it ends at 40; the question-mark button, 96 wide around 110, begins
    // at 62.
    Button* doubleCash = IconButton(d, "Double Cash", "2X CASH", Icon::Play, {-110, -240},
                                    [&objective] { objective.WatchVideoToDoubleCoins(); }, ui::style::Positive);
    objective.watchVideoForDoubleCoins = doubleCash->gameObject();
    Button* info = ui::MakeButton(d, "Offer Info", Place::Center({110, -240}, {96, 96}), [&objective] { objective.checkdialogbox(); },
                                  ui::style::Secondary);
    ui::MakeLabel(info->gameObject(), "Label", "?", Place::Fill(), {.fontSize = 52, .color = Color::white(), .bold = true});
    // The bottom row: three buttons 300 wide, 320 apart, with gaps of 20.
    IconButton(d, "Restart", "RESTART", Icon::Restart, {-320, -370}, [&gsh] { gsh.restart_game_play(); }, ui::style::Secondary);
    IconButton(d, "Home", "HOME", Icon::Home, {0, -370}, [&gsh] { gsh.home(); }, ui::style::Secondary);
    IconButton(d, "Next", "NEXT", Icon::Play, {320, -370}, [&gsh] { gsh.next_button_pressed(); });
    // Upper left, beside the title: the big banner takes the lower right.
    BuildPromotionIcon(d, Place::Center({-540, 290}, {160, 160}));

    // Over the rewards, above the offer's buttons.
    GameObject* box = ui::MakePanel(d, "Dialog Box", Place::Center({0, -40}, {900, 260}), ui::style::Card);
    ui::MakeLabel(box, "Text", "WATCH A SHORT VIDEO TO COLLECT\nTHIS LEVEL'S CASH A SECOND TIME.", Place::Center({0, 45}, {860, 130}),
                  {.fontSize = 32, .color = Color::white()});
    // Hides only the explanation; the complete dialog under it stays open.
    ui::MakeTextButton(box, "Close", "GOT IT", Place::Center({0, -75}, {240, 80}), [box] { box->SetActive(false); });
    // The box is a child of the dialog with an active flag of its own, so opening the dialog does
    // not open the box. It is made last to be drawn over the rewards.
    box->SetActive(false);
    objective.dialogbox = box;

    d->SetActive(false);
    gsh.level_complete = d;
}

void BuildRate(GameObject* canvas, Gameplay_Script_Handler& gsh) {
    GameObject* d = ui::MakeDialog(canvas, "Rate", {1000, 560}, "Window", false);
    Title(d, "ENJOYING QUIVER?", 180);
    ui::MakeLabel(d, "Text", "A RATING HELPS US MAKE MORE LEVELS.", Place::Center({0, 60}, {880, 80}), {.fontSize = 34, .color = kSoft});
    IconButton(d, "Rate", "RATE", Icon::Star, {0, -60}, [&gsh] { gsh.rateUSButton(); }, ui::style::Positive);
    // Read when the dialog is built, so a later change to the addresses does not reach this scene.
    gsh.storePageAddress = ReadLinkAddresses().storePage;
    // Finds the button by the name given to IconButton above, so the two names must stay the same.
    // With no address the dialog still offers NOT NOW and NEVER.
    d->FindChild("Rate")->SetActive(!gsh.storePageAddress.empty());  // nothing to open: not offered
    ui::MakeTextButton(d, "Not Now", "NOT NOW", Place::Center({-160, -190}, {270, 90}), [&gsh] { gsh.not_now_rate(); }, ui::style::Secondary);
    ui::MakeTextButton(d, "Never", "NEVER", Place::Center({160, -190}, {270, 90}), [&gsh] { gsh.never_rate(); }, ui::style::Secondary);
    d->SetActive(false);
    gsh.rate_us_dialoug = d;
}

}  // namespace

// Builds the dialogs once on a canvas of their own and hands the pointers to the handler and the
// objective, which open and fill them during play. Both objects must exist before this call,
// because the builders write into their fields.
void BuildDialogs(Gameplay_Script_Handler& gsh, Objective& objective) {
    GameObject* canvas = ui::MakeCanvas("Dialog Canvas", 10);
    // Later siblings draw on top: the notice over the pause dialog, the rate dialog over the
    // complete dialog, the loading panel over everything.
    BuildObjectiveDialog(canvas, gsh);
    BuildPause(canvas, gsh, objective);
    BuildNotice(canvas, gsh, objective);
    BuildFail(canvas, gsh, objective);
    BuildComplete(canvas, gsh, objective);
    // After the notice, fail and complete dialogs, since it opens over whichever of them held the
    // video button.
    BuildNoVideo(canvas, objective);
    BuildRate(canvas, gsh);
    BuildLoading(canvas, gsh);
}

}  // namespace quiver::level_scene
