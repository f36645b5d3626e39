// The duel HUD the local player's object makes under the scene's "Canvas": both players' names,
// scores, set wins and shots, whose turn it is, the waiting, loading and result panels, and the
// leave and rematch buttons.
#include "duel/player_ui.h"
#include "scenes/duel_scene_parts.h"
#include "scenes/ui_builder.h"

namespace quiver::duel_scene {

using namespace engine;

namespace {

// The top row starts below the band the menu's banner keeps across the top of the screen (it
// stays on over the duel): whose turn it is, then both players' cards below it on either side.
constexpr float kTop = -ui::kTopBannerBand;
// Offsets from the top edge grow more negative downwards. The turn panel starts 8 below the band
// and is 96 high.
constexpr float kTurnTop = kTop - 8, kTurnHeight = 96;
// Another 10 of space puts the cards 114 below the band: 8 + 96 + 10. They follow when the turn
// panel's height changes.
constexpr float kCardsTop = kTurnTop - kTurnHeight - 10;

// The four texts of a card that change during a match, handed from PlayerCard to the PlayerUI
// fields.
struct Side {
    Text* name;
    Text* score;
    Text* rounds;
    Text* shots;
};

// Builds one player's card and returns its changing texts. Both players use it, with their own
// corner, offset and accent colour, so a change here shows on both sides.
Side PlayerCard(GameObject* hud, const char* name, Vector2 anchor, Vector2 position, Color accent) {
    GameObject* card = ui::MakePanel(hud, name, ui::Place::At(anchor, position, {460, 250}), {{0.08f, 0.10f, 0.13f, 0.78f}, 22, accent, 3});
    Side s{};
    s.name = ui::MakeLabel(card, "Name", "", ui::Place::Top(64, -14), {.fontSize = 32, .color = accent, .bold = true});
    // The label also names the row's object. Label and value take 200 and 190 of the 400 units,
    // which leaves 10 between them.
    auto row = [&](const char* label, float y) {
        GameObject* r = ui::MakeRect(card, label, ui::Place::Center({0, y}, {400, 52}));
        ui::MakeLabel(r, "Label", label, ui::Place::Left({0, 0}, {200, 52}), {.fontSize = 32, .alignment = TextAnchor::MiddleLeft});
        return ui::MakeLabel(r, "Value", "0", ui::Place::Right({0, 0}, {190, 52}),
                             {.fontSize = 36, .alignment = TextAnchor::MiddleRight, .bold = true});
    };
    // The rows are 52 high and 54 apart. The lowest reaches down to -114, still inside the card,
    // whose half height is 125.
    s.score = row("SCORE", 20);
    s.rounds = row("SETS WON", -34);
    s.shots = row("SHOTS", -88);
    // These two rows show a count out of two, so their start text replaces the plain "0" that the
    // score keeps.
    s.rounds->SetText("0/2");
    s.shots->SetText("0/2");
    return s;
}

// The three result banners share one place in the box and start hidden; switching on more than one
// would draw them over each other.
GameObject* Banner(GameObject* parent, const char* name, const char* text, Color color) {
    GameObject* g = ui::MakeRect(parent, name, ui::Place::Top(140, -70));
    ui::MakeLabel(g, "Text", text, ui::Place::Fill(), {.fontSize = 96, .color = color, .bold = true});
    g->SetActive(false);
    return g;
}

}  // namespace

// Returns a name and a build function. Nothing is made until that function runs on a root object,
// and each run builds a HUD of its own.
Template HudTemplate() {
    return {"Player HUD", [](GameObject& root) {
                // The root fills its parent, so the corner anchors used below refer to the
                // parent's corners.
                root.AddComponent<RectTransform>()->Stretch();
                // The local name does not get in the way of the namespace: before "::" the
                // compiler looks for namespaces and types and passes over variables, so
                // ui::MakePanel still finds the builder.
                auto* ui = root.AddComponent<PlayerUI>();
                GameObject* hud = &root;

                // The two cards mirror each other: the top left and top right corners, with the
                // sign of the x offset turned round.
                const Side me = PlayerCard(hud, "Player", {0, 1}, {250, kCardsTop}, {0.45f, 0.80f, 1.0f, 1});
                const Side them = PlayerCard(hud, "Opponent", {1, 1}, {-250, kCardsTop}, {1.0f, 0.55f, 0.40f, 1});
                ui->PlayerNameText = me.name;
                ui->PlayerScoreText = me.score;
                ui->PlayerRoundsText = me.rounds;
                ui->playerShots = me.shots;
                ui->enemyNameText = them.name;
                ui->EnemtScoreText = them.score;
                ui->EnemtRoundText = them.rounds;
                ui->enemyShots = them.shots;

                GameObject* turn = ui::MakePanel(hud, "Turn", ui::Place::Top(kTurnHeight, kTurnTop, 1000), {{0.08f, 0.10f, 0.13f, 0.7f}, 40});
                ui->activePlayerText = ui::MakeLabel(turn, "Text", "WAITING ...", ui::Place::Fill(), {.fontSize = 46, .bold = true});
                // The panel is kept beside its text, so PlayerUI can reach either one.
                ui->turnPanel = turn;

                // No click handler is given here; the button itself goes to PlayerUI, as the
                // rematch button does below.
                ui->LeaveBtn = ui::MakeTextButton(hud, "Leave", "LEAVE", ui::Place::At({1, 0}, {-150, 70}, {240, 90}), nullptr,
                                                  ui::style::Secondary);

                // Left active, unlike the result and loading panels: a new HUD starts in the
                // waiting state, in step with the "WAITING ..." text above.
                ui->waitingUI = ui::MakePanel(hud, "Waiting", ui::Place::Center({0, -80}, {900, 240}), ui::style::Dialog);
                ui::MakeLabel(ui->waitingUI, "Title", "WAITING FOR AN OPPONENT", ui::Place::Top(90, -30), {.fontSize = 52, .bold = true});
                ui::MakeLabel(ui->waitingUI, "Info", "The duel starts as soon as a second archer joins.", ui::Place::Bottom({0, 40}, {840, 70}),
                              {.fontSize = 32});

                // Parent of the whole result box, so switching this one object off hides the
                // banners, the result text and both buttons together.
                ui->endGamePanel = ui::MakePanel(hud, "End Game", ui::Place::Fill(), ui::style::Shade);
                GameObject* box = ui::MakePanel(ui->endGamePanel, "Box", ui::Place::Center({0, -60}, {900, 560}), ui::style::Dialog);
                ui->wonUI = Banner(box, "Won", "YOU WON!", {0.45f, 0.90f, 0.45f, 1});
                ui->loseUI = Banner(box, "Lost", "YOU LOST", {0.95f, 0.40f, 0.35f, 1});
                ui->drawUI = Banner(box, "Draw", "DRAW", {0.95f, 0.85f, 0.40f, 1});
                ui->resultText = ui::MakeLabel(box, "Result", "", ui::Place::Center({0, 0}, {820, 130}), {.fontSize = 40, .bold = true});
                ui->remathBtn = ui::MakeTextButton(box, "Rematch", "REMATCH", ui::Place::Bottom({-180, 50}, {320, 100}), nullptr,
                                                   ui::style::Positive);
                // This button is not stored in PlayerUI, so it gets its handler here. The handler
                // holds a copy of the pointer, and both the button and the PlayerUI belong to the
                // same root.
                ui::MakeTextButton(box, "Leave", "LEAVE", ui::Place::Bottom({180, 50}, {320, 100}), [ui] { ui->LeaveGame(); },
                                   ui::style::Secondary);
                ui->endGamePanel->SetActive(false);

                // Full size and with an alpha of 1, so once shown it hides the duel completely.
                ui->loadingScreen = ui::MakePanel(hud, "Loading", ui::Place::Fill(), {{0.05f, 0.06f, 0.08f, 1}, 0});
                ui::MakeLabel(ui->loadingScreen, "Text", "LEAVING THE DUEL ...", ui::Place::Center({0, 0}, {1000, 100}),
                              {.fontSize = 56, .bold = true});
                ui->loadingScreen->SetActive(false);
            }};
}

}  // namespace quiver::duel_scene
