// The armory: bow and arrow tabs, the weapon name and paging buttons, the sliding side bar with the
// ratings (and the rating an upgrade would give), prices, buy, upgrade and equip buttons, and the
// shine over the weapon display after a purchase.
#include <string>

#include "platform/engine/icons.h"
#include "scenes/menu_scene_parts.h"
#include "scenes/ui_builder.h"

namespace quiver::menu_scene {

using namespace engine;

namespace {

constexpr Color kGold{1.0f, 0.80f, 0.22f, 1};
constexpr Color kRating{0.95f, 0.62f, 0.18f, 1};
constexpr Color kPreview{0.45f, 0.90f, 0.45f, 1};

// A rating row: its label, the preview bar of the next upgrade and the rating over it.
void Rating(GameObject* panel, const char* name, const char* label, float y, Image** base, Image** preview) {
    // The row is 560 wide: a 200 wide label at the left and a 340 wide bar at the right leave 20
    // between them.
    GameObject* row = ui::MakeRect(panel, name, ui::Place::Center({0, y}, {560, 60}));
    ui::MakeLabel(row, "Label", label, ui::Place::Left({0, 0}, {200, 50}), {.fontSize = 28, .alignment = TextAnchor::MiddleLeft});
    const ui::Place barPlace = ui::Place::Right({0, 0}, {340, 22});
    // Both bars use the same place, so the order of creation matters. The preview is made first
    // and the rating covers it, which leaves just the part an upgrade would add showing in green.
    Image* upgradeFill = ui::MakeFillBar(row, "Preview", barPlace, kPreview);
    // `preview` may be null, as it is for the bow's POWER row. The bar is still made, but the
    // caller gets no pointer to it.
    if (preview) *preview = upgradeFill;
    Image* fill = ui::MakeImage(row, "Rating", nullptr, barPlace, kRating);
    fill->type = Image::Type::Filled;
    fill->preserveAspect = false;
    // The bar starts empty; whoever holds the pointer handed back in `base` sets the real rating
    // later.
    fill->fillAmount = 0;
    *base = fill;
}

// A price button: the price text is a child of the button, next to a cash icon.
Button* PriceButton(GameObject* parent, const char* name, const char* label, Vector2 at, std::function<void()> onClick,
                    const ui::ButtonStyle& style, Text** price, const char* priceName) {
    // `at` is the button's middle, measured from the middle of the parent row. The caller gets the
    // price text through `price`, which must not be null because it is written without a test.
    Button* button = ui::MakeButton(parent, name, ui::Place::Center(at, {300, 120}), std::move(onClick), style);
    GameObject* g = button->gameObject();
    ui::MakeLabel(g, "Label", label, ui::Place::Top(50, -8), {.fontSize = 32, .bold = true});
    ui::MakeImage(g, "Icon", Icons::Get(Icon::Cash, 40), ui::Place::Center({-80, -22}, {40, 40}));
    *price = ui::MakeLabel(g, priceName, "0", ui::Place::Center({38, -22}, {180, 48}), {.fontSize = 34, .alignment = TextAnchor::MiddleLeft});
    return button;
}

}  // namespace

// Creates the whole armory under one object and stores the widgets the economy has to update in
// econ.economyUI. The click handlers hold `econ` and `m` by reference, so both components must
// live at least as long as the buttons. The arrow list has to be filled beforehand, since its size
// decides how many arrow buttons are made.
void BuildArmory(Build& b) {
    Menu& m = *b.menu;
    EconomyManager& econ = *b.econ;
    EconomyUI& ui = econ.economyUI;
    // BuildWeaponShowcase later attaches a component to this object that ties the 3D weapons to
    // it, so showing or hiding the armory has to go through this object and not through its
    // children.
    m.Upgrades = ui::MakeRect(b.canvas, "Upgrades", ui::Place::Fill());
    GameObject* armory = m.Upgrades;

    // Both tabs share one pair of sprites, orange for the chosen tab and grey for the other, so a
    // change of look here reaches both.
    ui.weaponBowOnSprite = Icons::Panel({260, 90}, {.fill = {0.93f, 0.55f, 0.14f, 1}, .radius = 22});
    ui.weaponArrowOnSprite = ui.weaponBowOnSprite;
    ui.weaponBowOffSprite = Icons::Panel({260, 90}, {.fill = {0.25f, 0.30f, 0.36f, 1}, .radius = 22});
    ui.weaponArrowOffSprite = ui.weaponBowOffSprite;
    GameObject* tabs = ui::MakeRect(armory, "Tabs", ui::Place::At({0, 1}, {60, -240}, {560, 90}));
    Button* bowTab = ui::MakeTextButton(tabs, "Bow", "BOWS", ui::Place::Left({0, 0}, {260, 90}), [&econ] { econ.EnableBow(); });
    Button* arrowTab = ui::MakeTextButton(tabs, "Arrow", "ARROWS", ui::Place::Right({0, 0}, {260, 90}), [&econ] { econ.EnableArrow(); });
    ui.weaponBowImage = bowTab->GetComponent<Image>();
    ui.weaponArrowImage = arrowTab->GetComponent<Image>();
    // The armory starts on the bow tab. This has to agree with the starting state further down,
    // where the arrow panel and the arrow buttons are switched off.
    ui.weaponBowImage->sprite = ui.weaponBowOnSprite;
    ui.weaponArrowImage->sprite = ui.weaponArrowOffSprite;
    // A white tint lets the sprites' own orange and grey show unchanged.
    for (Image* tab : {ui.weaponBowImage, ui.weaponArrowImage}) tab->color = Color::white();

    ui.bowNameText = ui::MakeLabel(armory, "BowName", "", ui::Place::At({0, 1}, {60, -345}, {900, 80}),
                                   {.fontSize = 58, .alignment = TextAnchor::MiddleLeft, .bold = true});
    ui.NextBowButton = ui::MakeButton(armory, "NextBow", ui::Place::At({0, 0.5f}, {1100, -40}, {96, 130}), [&econ] { econ.NextBow(); },
                                      ui::style::Secondary)
                           ->gameObject();
    // There is one arrow picture, the Back icon. A scale of -1 along x mirrors it, so it points
    // forward on this button and backward on PreviousBow.
    ui::MakeImage(ui.NextBowButton, "Icon", Icons::Get(Icon::Back, 72, true), ui::Place::Center({0, 0}, {72, 72}))
        ->gameObject()
        ->transform()
        .localScale = {-1, 1, 1};
    ui.PreviousBowButton = ui::MakeButton(armory, "PreviousBow", ui::Place::At({0, 0.5f}, {60, -40}, {96, 130}),
                                          [&econ] { econ.PreviousBow(); }, ui::style::Secondary)
                               ->gameObject();
    ui::MakeImage(ui.PreviousBowButton, "Icon", Icons::Get(Icon::Back, 72, true), ui::Place::Center({0, 0}, {72, 72}));
    ui.weaponShineEffect = ui::MakeImage(armory, "Shine", Icons::Disc(256), ui::Place::At({0, 0.5f}, {330, -40}, {520, 520}),
                                         {1, 0.9f, 0.5f, 0.45f})
                               ->gameObject();
    ui.weaponShineEffect->SetActive(false);

    // The side bar rests flush with the right edge and slides in from x 300; it starts below the header.
    GameObject* bar = ui::MakePanel(armory, "SideBar", {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {0, -70}, {640, 820}}, ui::style::Dialog);
    ui.upgradeSideBar = bar->GetComponent<RectTransform>();

    // The bow and arrow panels both fill the side bar, so no more than one of them should be
    // active at a time.
    ui.bowEconomyUI = ui::MakeRect(bar, "BowPanel", ui::Place::Fill());
    GameObject* bows = ui.bowEconomyUI;
    ui.bowStatusText = ui::MakeLabel(bows, "Status", "", ui::Place::Top(70, -30), {.fontSize = 40, .color = kGold, .bold = true});
    ui.bowLockImage = ui::MakeImage(bows, "Lock", Icons::Get(Icon::Lock, 64), ui::Place::At({1, 1}, {-30, -30}, {64, 64}));
    // Rows are 60 high and placed 80 apart (250, 170, 90, 10, -70), which leaves a gap of 20. A
    // further row would go at -150, its lower edge at -180.
    Rating(bows, "Attack", "ATTACK", 250, &ui.bowAttackFiller, &ui.bowAttackUpgradeFiller);
    Rating(bows, "Speed", "SPEED", 170, &ui.bowSpeedFiller, &ui.bowSpeedUpgradeFiller);
    Rating(bows, "Stability", "STABILITY", 90, &ui.bowStabilityFiller, &ui.bowStabilityUpgradeFiller);
    Rating(bows, "Convergent", "CONVERGENT", 10, &ui.bowConvergentFiller, &ui.bowConvergentUpgradeFiller);
    // No preview pointer is kept for this row, so the economy has no upgrade bar to fill for
    // power.
    Rating(bows, "Power", "POWER", -70, &ui.bowPowerFiller, nullptr);

    ui.arrowEconomyUI = ui::MakeRect(bar, "ArrowPanel", ui::Place::Fill());
    GameObject* arrows = ui.arrowEconomyUI;
    ui.arrowNameText = ui::MakeLabel(arrows, "Name", "", ui::Place::Top(70, -24), {.fontSize = 46, .bold = true});
    ui.arrowStatusText = ui::MakeLabel(arrows, "Status", "", ui::Place::Top(50, -90), {.fontSize = 32, .color = kGold});
    ui.arrowDescriptionHeadingText = ui::MakeLabel(arrows, "Heading", "", ui::Place::Top(50, -150, 580), {.fontSize = 32, .bold = true});
    ui.arrowDescriptionText = ui::MakeLabel(arrows, "Description", "", ui::Place::Top(110, -200, 580), {.fontSize = 26});
    Rating(arrows, "Attack", "ATTACK", 40, &ui.arrowAttackFiller, &ui.arrowAttackUpgradeFiller);
    Rating(arrows, "Critical", "CRITICAL", -40, &ui.arrowCriticalFiller, &ui.arrowCriticalUpgradeFiller);
    GameObject* picks = ui::MakeRect(arrows, "Picks", ui::Place::Center({0, -140}, {560, 100}));
    // The count is a signed int so that `arrowCount - 1` below cannot wrap around. An empty list
    // makes no buttons.
    const int arrowCount = static_cast<int>(econ.arrowEconomy.size());
    for (int n = 0; n < arrowCount; ++n) {
        // The row is centred whatever the count: four arrows get (n - 1.5) * 120, so x is -180,
        // -60, 60 and 180. Five would span 580, more than the 560 of the row. `n` is captured by
        // value because the loop variable is gone by the time of a click.
        Button* pick = ui::MakeButton(picks, "Arrow" + std::to_string(n + 1),
                                      ui::Place::Center({(static_cast<float>(n) - (arrowCount - 1) / 2.f) * 120, 0}, {100, 100}),
                                      [&econ, n] { econ.ChangeArrow(n); }, ui::style::Secondary);
        ui::MakeImage(pick->gameObject(), "Icon", Icons::Get(Icon::Arrow, 72), ui::Place::Center({0, 0}, {72, 72}));
    }
    arrows->SetActive(false);

    // The purchase buttons sit at the foot of the side bar, placed as the bar is (from the middle of
    // the right edge), so they stay on it at every aspect; the bow set and the arrow set swap.
    const ui::Place foot{{1, 0.5f}, {1, 0.5f}, {1, 0}, {-20, -430}, {600, 130}};
    // The bar is 820 high with its middle at y -70, so it spans -480 to 340. This row starts at
    // -430 and is 130 high, which puts it 50 above the bar's lower edge, and its 600 width leaves
    // 20 on both sides. The row is a child of the armory and not of the bar, so the bar's slide
    // does not carry it along; a change to the bar's size or place needs the same change in
    // `foot`.
    ui.bowButtons = ui::MakeRect(armory, "BowButtons", foot);
    PriceButton(ui.bowButtons, "Buy", "BUY", {-150, 0}, [&econ] { econ.BuyBow(); }, ui::style::Positive, &ui.bowUnlockPriceText, "Price");
    PriceButton(ui.bowButtons, "Upgrade", "UPGRADE", {150, 0}, [&econ] { econ.BuyBowUpgrade(); }, ui::style::Primary, &ui.bowUpgradeText,
                "Cost");
    // Equip has the same place and size as Buy, so the two overlap whenever both are active. Its
    // object is kept in equipButton so that it can be shown and hidden by itself.
    ui.equipButton =
        ui::MakeTextButton(ui.bowButtons, "Equip", "EQUIP", ui::Place::Center({-150, 0}, {300, 120}), [&econ] { econ.SetCurrentBow(); },
                           ui::style::Positive)
            ->gameObject();
    ui.arrowButtons = ui::MakeRect(armory, "ArrowButtons", foot);
    // The arrow row uses the same `foot` as the bow row and must be hidden while the bow row
    // shows. It has no Equip button of its own.
    PriceButton(ui.arrowButtons, "Buy", "BUY", {-150, 0}, [&econ] { econ.BuyArrow(); }, ui::style::Positive, &ui.arrowUnlockPriceText,
                "Price");
    PriceButton(ui.arrowButtons, "Upgrade", "UPGRADE", {150, 0}, [&econ] { econ.BuyArrowUpgrade(); }, ui::style::Primary,
                &ui.arrowUpgradeText, "Cost");
    ui.arrowButtons->SetActive(false);

    m.AddBackButton(ui::MakeTextButton(armory, "Back", "BACK", ui::Place::At({0, 0}, {40, 40}, {220, 90}), [&m] { m.BackFromUpgrades(); },
                                       ui::style::Secondary));
    // The panel is hidden once it is complete. The pointers stored above stay usable while it is
    // inactive, so the economy can fill in texts and bars before it is shown.
    armory->SetActive(false);
}

}  // namespace quiver::menu_scene
