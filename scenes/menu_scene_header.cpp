// The header strip over every menu panel: cash, gold, experience with its bar, the power meter with
// its countdown (pressing it opens the power dialog) and the settings button.
#include "platform/engine/icons.h"
#include "scenes/menu_scene_parts.h"
#include "scenes/ui_builder.h"

namespace quiver::menu_scene {

using namespace engine;

namespace {
// Shared by the experience bar's fill here; the level selection file has its own constant of the
// same name and value, so a change of shade has to be made in both.
constexpr Color kGold{1.0f, 0.80f, 0.22f, 1};
constexpr Color kPowerBlue{0.35f, 0.78f, 1.0f, 1};
constexpr ui::PanelStyle kPlate{{0, 0, 0, 0.45f}, 38};

// Top-left anchored: x from the left edge, just below the top banner.
ui::Place FromTopLeft(float x, Vector2 size) { return {{0, 1}, {0, 1}, {0, 1}, {x, -kHeaderTop}, size}; }
// Takes x as a positive distance from the right edge and negates it. Settings at 30 with width 96
// covers 30 to 126 from the edge, and the power button starts at 150, leaving a gap of 24.
ui::Place FromTopRight(float x, Vector2 size) { return {{1, 1}, {1, 1}, {1, 1}, {-x, -kHeaderTop}, size}; }

// A counter plate: icon on the left, value text.
void Counter(GameObject* header, const char* name, float x, Icon icon, Text** value) {
    // The plate width is fixed at 300, so the callers' x values must leave room for it: cash
    // covers 30 to 330, gold 350 to 650, and the XP plate starts at 670.
    GameObject* plate = ui::MakePanel(header, name, FromTopLeft(x, {300, 76}), kPlate);
    ui::MakeImage(plate, "Icon", Icons::Get(icon, 64), ui::Place::Left({24, 0}, {64, 64}));
    *value = ui::MakeLabel(plate, "Value", "0", ui::Place::Left({104, 0}, {180, 64}),
                           {.fontSize = 40, .alignment = TextAnchor::MiddleLeft, .bold = true});
}
}  // namespace

void BuildHeader(Build& b) {
    EconomyUI& ui = b.ui();
    // The strip is as tall as the plates' top offset plus their height, so its lower edge meets
    // theirs.
    GameObject* header = ui::MakeRect(b.canvas, "Header", ui::Place::Top(kHeaderTop + kHeaderHeight));
    Counter(header, "Cash", 30, Icon::Cash, &ui.CashText);
    Counter(header, "Gold", 350, Icon::Gold, &ui.GoldCoinsText);

    GameObject* xp = ui::MakePanel(header, "XP", FromTopLeft(670, {340, 76}), kPlate);
    ui.userLevelText = ui::MakeLabel(xp, "Level", "XP   1", ui::Place::Left({24, 12}, {300, 40}),
                                     {.fontSize = 32, .alignment = TextAnchor::MiddleLeft, .bold = true});
    // The bar takes the low part of the plate, which is why the level label above is raised by 12.
    ui.userLevelProgress = ui::MakeFillBar(xp, "Bar", ui::Place::Bottom({0, 12}, {290, 14}), kGold);

    // The handler copies the menu pointer instead of holding on to b, which need not live as long
    // as the button. The Menu must still exist when the button is pressed.
    Button* power = ui::MakeButton(header, "Power", FromTopRight(150, {420, 76}), [m = b.menu] { m->PowerUIManager(); },
                                   {kPlate.color, kPlate.radius});
    GameObject* p = power->gameObject();
    ui::MakeImage(p, "Icon", Icons::Get(Icon::Power, 64), ui::Place::Left({20, 0}, {60, 60}));
    // The bar and the timer share a column: the bar is 26 high around y 10 and the timer 28 high
    // around y -22, which leaves 5 between them.
    ui.userPowerFiller = ui::MakeFillBar(p, "Bar", ui::Place::Left({90, 10}, {190, 26}), kPowerBlue);
    ui.userPowerBatteryText = ui::MakeLabel(p, "Bars", "8", ui::Place::Left({300, 10}, {90, 40}), {.fontSize = 34, .bold = true});
    ui.powerTimerText = ui::MakeLabel(p, "Timer", "00:00", ui::Place::Left({90, -22}, {190, 28}), {.fontSize = 24, .color = kPowerBlue});

    // The screen is looked up by name at the press, so the header can be built before it. The name
    // must stay equal to the one BuildSettings gives its dialog.
    Button* settings = ui::MakeButton(header, "Settings", FromTopRight(30, {96, 76}),
                                      [m = b.menu] { m->ObjectEnabler(m->thisCanvas->FindChild("Settings")); },
                                      {kPlate.color, kPlate.radius});
    ui::MakeImage(settings->gameObject(), "Icon", Icons::Get(Icon::Settings, 56), ui::Place::Center({0, 0}, {56, 56}));
}

}  // namespace quiver::menu_scene
