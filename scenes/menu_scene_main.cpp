// The main menu, the mode selection and the duel entry panel.
#include "duel/duel_entry.h"
#include "duel/launcher.h"
#include "duel/player_name_input.h"
#include "platform/engine/icons.h"
#include "scenes/menu_scene_parts.h"
#include "scenes/promotion_icon.h"
#include "scenes/ui_builder.h"

namespace quiver::menu_scene {

using namespace engine;

void BuildMainMenu(Build& b) {
    Menu& m = *b.menu;
    GameObject* canvas = b.canvas;

    // Of the screens made here, the main menu is left active while the mode selection is switched
    // off below, so the menu opens on this one.
    m.MainMenu = ui::MakeRect(canvas, "MainMenu", ui::Place::Fill());
    ui::MakeLabel(m.MainMenu, "Title", "QUIVER", ui::Place::Top(180, -205), {.fontSize = 150, .bold = true});
    ui::MakeLabel(m.MainMenu, "Tagline", "ARCHERY IN THE DEEP FOREST", ui::Place::Top(60, -385), {.fontSize = 40});
    // The three main buttons share this centre and cover x -820 to -300. Their heights of 120, 110
    // and 110 at y 20, -115 and -245 leave gaps of 20.
    const float x = -560;
    // The handler refers to the Menu itself and reads ModeSelection when pressed. That is why it
    // can be written here, before the mode selection has been made.
    ui::MakeTextButton(m.MainMenu, "Play", "PLAY", ui::Place::Center({x, 20}, {520, 120}), [&m] {
        m.ObjectDisabler(m.MainMenu);
        m.ObjectEnabler(m.ModeSelection);
    });
    ui::MakeTextButton(m.MainMenu, "Armory", "ARMORY", ui::Place::Center({x, -115}, {520, 110}), [&m] { m.GoToUpgrades(); },
                       ui::style::Secondary);
    ui::MakeTextButton(m.MainMenu, "Duel", "ONLINE DUEL", ui::Place::Center({x, -245}, {520, 110}), [&m] { m.OpenPVPMenu(); },
                       ui::style::Secondary);
    GameObject* links = ui::MakeRect(m.MainMenu, "Links", ui::Place::Bottom({0, 40}, {1500, 80}));
    // Links of 340 with centres 360 apart leave 20 between neighbours, and the four reach from
    // -710 to 710 within the 1500 wide strip.
    const Vector2 link{340, 76};
    ui::MakeTextButton(links, "Rate", "RATE US", ui::Place::Center({-540, 0}, link), [&m] { m.RateButton(); }, ui::style::Secondary);
    ui::MakeTextButton(links, "MoreGames", "MORE GAMES", ui::Place::Center({-180, 0}, link), [&m] { m.MoreGamesButton(); },
                       ui::style::Secondary);
    ui::MakeTextButton(links, "Privacy", "PRIVACY", ui::Place::Center({180, 0}, link), [&m] { m.PrivacyLink(); },
                       ui::style::Secondary);
    // A link with nothing to open is not offered.
    links->FindChild("Rate")->SetActive(!m.storePageUrl.empty());
    // The addresses are looked at once, during the build, so they have to be set on the Menu
    // before this runs. A hidden link leaves its place empty, since the others have fixed
    // positions.
    links->FindChild("MoreGames")->SetActive(!m.developerPageUrl.empty());
    links->FindChild("Privacy")->SetActive(!m.privacyPolicyUrl.empty());
    // exit_dialogue is read at the press, so the dialog may be built after the main menu.
    ui::MakeTextButton(links, "Exit", "EXIT", ui::Place::Center({540, 0}, link), [&m] { m.ObjectEnabler(m.exit_dialogue); },
                       ui::style::Secondary);
    BuildPromotionIcon(m.MainMenu, ui::Place::At({1, 0.5f}, {-230, -20}, {240, 240}));

    m.ModeSelection = ui::MakeRect(canvas, "ModeSelection", ui::Place::Fill());
    ui::MakeLabel(m.ModeSelection, "Title", "CHOOSE YOUR WEAPON", ui::Place::Top(100, -205), {.fontSize = 70, .bold = true});
    // Makes one weapon card. The helper captures by reference because it is called just within
    // this function, but the button's handler copies value, a parameter that is gone by the time
    // of a press.
    auto mode = [&](const char* name, const char* label, const char* info, float px, int value, Icon icon) {
        Button* button = ui::MakeButton(m.ModeSelection, name, ui::Place::Center({px, -50}, {560, 520}), [&m, value] {
            // The mode is set before the level selection opens, so the selection comes up for the
            // weapon just chosen: 0 for the bow, 1 for the gun.
            m.ModeSelected(value);
            m.GoToLevelSelection();
        }, {ui::style::Card.color, ui::style::Card.radius});
        GameObject* g = button->gameObject();
        ui::MakeImage(g, "Icon", Icons::Get(icon, 220), ui::Place::Center({0, 80}, {220, 220}));
        ui::MakeLabel(g, "Label", label, ui::Place::Center({0, -100}, {520, 80}), {.fontSize = 56, .bold = true});
        ui::MakeLabel(g, "Info", info, ui::Place::Center({0, -185}, {520, 84}), {.fontSize = 30});  // two lines at most
    };
    // Centres at -330 and 330 with cards 560 wide leave a gap of 100 in the middle.
    mode("Bow", "BOW", "DRAW, HOLD YOUR BREATH, RELEASE", -330, 0, Icon::Bow);
    mode("Gun", "GUN", "SHOOTING LEVELS", 330, 1, Icon::Gun);
    // The button is also handed to the Menu through AddBackButton, as are the other back and close
    // buttons of these screens.
    m.AddBackButton(ui::MakeTextButton(m.ModeSelection, "Back", "BACK", ui::Place::At({0, 0}, {40, 40}, {220, 90}), [&m] {
        m.ObjectDisabler(m.ModeSelection);
        m.ObjectEnabler(m.MainMenu);
    }, ui::style::Secondary));
    m.ModeSelection->SetActive(false);

    // Duel entry: CONNECT takes the entry fee and starts the meeting; the panel then says what is
    // happening, and BACK ends the meeting at any step.
    m.PVPMenu = ui::MakeDialog(canvas, "PVPMenu", {1000, 620}, "Box", true);
    // The name must match the one passed to MakeDialog above. The contents go into the box, while
    // the launcher sits on the dialog itself.
    GameObject* duel = m.PVPMenu->FindChild("Box");
    ui::MakeLabel(duel, "Title", "ONLINE DUEL", ui::Place::Top(90, -30), {.fontSize = 56, .bold = true});
    ui::MakeLabel(duel, "Info", "ENTRY 2000 CASH\nA WIN PAYS 4000, A DRAW 2000", ui::Place::Center({0, 130}, {900, 120}), {.fontSize = 36});
    auto* launcher = m.PVPMenu->AddComponent<Launcher>();
    launcher->panel = m.PVPMenu;
    launcher->maxPlayersPerRoom = 2;  // a duel is two archers: a third never walks into a match
    // Holds the name row and CONNECT, so that both can be hidden at once while a meeting is under
    // way. The loader, the feedback and BACK are children of the box instead and do not vanish
    // with it.
    launcher->controlPanel = ui::MakeRect(duel, "Controls", ui::Place::Fill());
    GameObject* nameRow = ui::MakePanel(launcher->controlPanel, "Name", ui::Place::Center({0, 10}, {640, 84}), ui::style::Card);
    ui::MakeLabel(nameRow, "Label", "NAME", ui::Place::Left({24, 0}, {160, 70}), {.fontSize = 34, .alignment = TextAnchor::MiddleLeft});
    // The name the opponent sees: typed here, kept when the edit ends (Enter, or a press elsewhere,
    // CONNECT included), at most the 24 characters the room server keeps.
    InputField* nameField = ui::MakeInputField(nameRow, "Field", ui::Place::Right({-12, 0}, {440, 64}), "Guest", 24, {},
                                               {.fontSize = 38, .bold = true});
    // PlayerNameInput lives on the field's own object, so the pointer kept by the listener below
    // lasts as long as the field that calls it.
    auto* nameInput = nameField->gameObject()->AddComponent<PlayerNameInput>();
    nameInput->field = nameField;
    nameField->onEndEdit.AddListener([nameInput](const std::string& name) { nameInput->SetPlayerName(name); });
    b.ui().pvpConnectButton = ui::MakeTextButton(launcher->controlPanel, "Connect", "CONNECT", ui::Place::Bottom({-180, 50}, {320, 100}),
                                                 [&m, launcher] {
                                                     // PlayPvP comes before Connect, so the entry fee is
                                                     // dealt with before the meeting starts.
                                                     m.PlayPvP();
                                                     launcher->Connect();
                                                 },
                                                 ui::style::Positive);
    // The launcher and EconomyUI hold the same button, so a change made through one is seen by the
    // other.
    launcher->connectButton = b.ui().pvpConnectButton;
    // A game that stopped while a duel's fee waited for its match gives the fee back now.
    DuelEntry::RefundHeldFee();
    // Has the same place and size as the name row, because it is shown in its stead once the
    // controls are hidden. It starts hidden for the same reason.
    launcher->loaderAnime = ui::MakeLabel(duel, "Loader", "PLEASE WAIT ...", ui::Place::Center({0, 10}, {640, 84}), {.fontSize = 40});
    launcher->loaderAnime->gameObject()->SetActive(false);
    launcher->feedbackText = ui::MakeLabel(duel, "Feedback", "", ui::Place::Center({0, -90}, {920, 70}), {.fontSize = 34});
    // BACK goes through the launcher instead of just closing the panel, since a meeting may have
    // to be ended first.
    m.AddBackButton(ui::MakeTextButton(duel, "Back", "BACK", ui::Place::Bottom({180, 50}, {320, 100}), [launcher] { launcher->Back(); },
                                       ui::style::Secondary));
}

}  // namespace quiver::menu_scene
