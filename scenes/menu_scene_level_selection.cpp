// The level selection: one page per chapter with six cards (status, stars, highlight, lock,
// label), the page's locked panel, the chapter title and stars, the page buttons, and the side bar
// of the selected card with its objectives, rewards and the play button.
#include <algorithm>
#include <string>

#include "platform/engine/icons.h"
#include "scenes/menu_scene_parts.h"
#include "scenes/promotion_icon.h"
#include "scenes/ui_builder.h"

namespace quiver::menu_scene {

using namespace engine;

namespace {

constexpr Color kGold{1.0f, 0.80f, 0.22f, 1};
constexpr Color kLockedCard{0.08f, 0.10f, 0.13f, 1};  // opaque: opening the selection sets every alpha to 1

// Card children by position: 0 status image, 1 star holder (three stars), 2 selection highlight,
// 3 lock overlay; then the label.
void Card(GameObject* holder, int level, Vector2 at, EconomyManager& econ) {
    // The level number runs on across chapters from 0, while the object name restarts on every
    // page: level 0 is Card1 and level 7 is Card2. The handler keeps the level by value and refers
    // to the manager itself, which must outlive the card.
    Button* button = ui::MakeButton(holder, "Card" + std::to_string(level % 6 + 1), ui::Place::Center(at, {320, 240}),
                                    [&econ, level] { econ.ChangeLevelCard(level); }, {ui::style::Card.color, ui::style::Card.radius});
    GameObject* card = button->gameObject();
    // Reads the sprite while the card is being made, so BuildLevelSelection has to fill the sprite
    // fields before it makes any card. The same holds for the empty star below.
    Image* status = ui::MakeImage(card, "Status", econ.economyUI.lessThanThreeStarCompletedLevelStatusSprite,
                                  ui::Place::At({1, 1}, {-14, -14}, {48, 48}), kGold);
    status->gameObject()->SetActive(false);
    GameObject* stars = ui::MakeRect(card, "Stars", ui::Place::Center({0, 30}, {200, 60}));
    // k - 1 gives -1, 0 and 1, so the stars sit at x -62, 0 and 62. At 44 wide they stand 18
    // apart.
    for (int k = 0; k < 3; ++k)
        ui::MakeImage(stars, "Star" + std::to_string(k + 1), econ.economyUI.levelCardEmptyStarSprite,
                      ui::Place::Center({static_cast<float>(k - 1) * 62, 0}, {44, 44}));
    ui::MakePanel(card, "Highlight", ui::Place::Bottom({0, 10}, {280, 10}), {kGold, 5})->SetActive(false);
    // The lock has to stay the fourth object made on the card. Making another one before it would
    // shift the positions listed above, and code that reaches the children by index would touch
    // the wrong one.
    GameObject* lock = ui::MakePanel(card, "Lock", ui::Place::Fill(), {kLockedCard, ui::style::Card.radius});
    ui::MakeImage(lock, "Icon", Icons::Get(Icon::Lock, 72), ui::Place::Center({0, 30}, {72, 72}));
    ui::MakeLabel(card, "Label", LevelLabel(level), ui::Place::Bottom({0, 34}, {300, 60}), {.fontSize = 28, .bold = true});
}

// Makes one reward line and hands its value label back through the pointer, so the caller decides
// which EconomyUI field will later be used to change the number.
void Row(GameObject* parent, const char* name, float y, Icon icon, Text** value) {
    GameObject* row = ui::MakeRect(parent, name, ui::Place::Center({0, y}, {520, 60}));
    ui::MakeImage(row, "Icon", Icons::Get(icon, 52), ui::Place::Left({0, 0}, {52, 52}));
    *value = ui::MakeLabel(row, "Value", "0", ui::Place::Left({76, 0}, {420, 56}),
                           {.fontSize = 36, .alignment = TextAnchor::MiddleLeft, .bold = true});
}

}  // namespace

void BuildLevelSelection(Build& b) {
    Menu& m = *b.menu;
    EconomyManager& econ = *b.econ;
    EconomyUI& ui = econ.economyUI;
    // The sprites come first because the cards and the objective rows below copy them from these
    // fields as they are made. The star sizes match the images that show them: 44 on the cards, 52
    // in the side bar.
    ui.levelCardEmptyStarSprite = Icons::Get(Icon::StarEmpty, 44);
    ui.levelCardFilledStarSprite = Icons::Get(Icon::Star, 44);
    ui.levelObjectiveEmptyStarSprite = Icons::Get(Icon::StarEmpty, 52);
    ui.levelObjectiveFilledStarSprite = Icons::Get(Icon::Star, 52);
    ui.threeStarCompletedLevelStatusSprite = Icons::Get(Icon::Check, 48);
    ui.lessThanThreeStarCompletedLevelStatusSprite = Icons::Get(Icon::Check, 48, true);
    ui.levelObjectiveCompletedColor = kGold;
    ui.levelObjectiveIncompleteColor = Color::white();

    m.LevelSelection = ui::MakeRect(b.canvas, "LevelSelection", ui::Place::Fill());
    GameObject* ls = m.LevelSelection;
    // Title, stars and pages share the centre line x 650: 300 + 700 / 2, 500 + 300 / 2 and 70 +
    // 1160 / 2. Moving or resizing one of them means adjusting its x to keep them aligned.
    ui.chapterTitleText = ui::MakeLabel(ls, "ChapterTitle", "Chapter 1", ui::Place::At({0, 1}, {300, -235}, {700, 80}),
                                        {.fontSize = 60, .bold = true});
    GameObject* chapterStars = ui::MakeRect(ls, "ChapterStars", ui::Place::At({0, 1}, {500, -315}, {300, 60}));
    ui::MakeImage(chapterStars, "Icon", Icons::Get(Icon::Star, 48), ui::Place::Left({60, 0}, {48, 48}));
    ui.chapterEarnedStarsText =
        ui::MakeLabel(chapterStars, "Value", "0", ui::Place::Left({124, 0}, {160, 56}), {.fontSize = 40, .alignment = TextAnchor::MiddleLeft});

    GameObject* pages = ui::MakeRect(ls, "Pages", ui::Place::At({0, 0.5f}, {70, -100}, {1160, 560}));
    // One set of pages serves both modes: as many as the mode with more chapters has, with cards
    // wherever either mode has levels (the other mode's coming-soon panel covers them).
    const ChapterList* lists[2] = {&b.content.chaptersList1, &b.content.chaptersList2};
    // With three chapters in one mode and five in the other there are five pages, and the last two
    // belong to the longer list alone. This is why the loops below check c against the size of
    // each list.
    const size_t chapters = std::max(lists[0]->size(), lists[1]->size());
    for (size_t c = 0; c < chapters; ++c) {
        GameObject* page = ui::MakeRect(pages, "Chapter" + std::to_string(c + 1), ui::Place::Fill());
        GameObject* cards = ui::MakeRect(page, "Cards", ui::Place::Fill());
        bool levels = false;
        // One playable chapter in either list is enough to give the page cards. The size test
        // stands before the index, so the shorter list is not read past its end.
        for (const ChapterList* list : lists) levels = levels || (c < list->size() && !(*list)[c]->isComingSoon);
        // Page c holds levels 6c to 6c + 5, so the second page has 6 to 11. The column is k % 3 -
        // 1 and the row changes at k 3: card 4 lands at x 0, y -130. Steps of 350 and 260 leave
        // gaps of 30 and 20 between cards of 320 by 240.
        if (levels)
            for (int k = 0; k < 6; ++k)
                Card(cards, static_cast<int>(6 * c) + k, {static_cast<float>(k % 3 - 1) * 350, k < 3 ? 130.f : -130.f}, econ);
        // The panel fills the page with an opaque colour, so it hides the cards while it is
        // active.
        GameObject* locked = ui::MakePanel(page, "Locked", ui::Place::Fill(), {{0.10f, 0.12f, 0.16f, 1}, 24});
        // On a page with levels the text starts empty; the label is kept in chapterTimerText so
        // that it can be filled later.
        Text* text = ui::MakeLabel(locked, "Text", levels ? "" : "MORE LEVELS COMING SOON.", ui::Place::Fill(60), {.fontSize = 44, .bold = true});
        locked->SetActive(!levels);
        // Chapter c of both modes points to the same page and the same locked panel. Whatever is
        // shown or hidden for one mode therefore stays that way for the other until it is set
        // again.
        for (const ChapterList* list : lists) {
            if (c >= list->size()) continue;
            (*list)[c]->chapterObject = page;
            (*list)[c]->chapterLockedUIObject = locked;
        }
        // Added for pages with and without levels alike, so that entry c belongs to page c. This
        // counts on the list being empty when the build starts.
        ui.chapterTimerText.push_back(text);
        // Just the first chapter's page starts visible, in step with the title's "Chapter 1".
        page->SetActive(c == 0);
    }
    // Wider than the pages so that the buttons stand outside the cards. The cards cover x 140 to
    // 1160, while the buttons cover 20 to 116 and 1164 to 1260; on the right just 4 units are
    // left.
    GameObject* buttons = ui::MakeRect(ls, "ChapterButtons", ui::Place::At({0, 0.5f}, {20, -100}, {1240, 140}));
    Button* previous = ui::MakeButton(buttons, "Previous", ui::Place::Left({0, 0}, {96, 130}), [&econ] { econ.PreviousChapter(); },
                                      ui::style::Secondary);
    ui::MakeImage(previous->gameObject(), "Icon", Icons::Get(Icon::Back, 72, true), ui::Place::Center({0, 0}, {72, 72}));
    Button* next = ui::MakeButton(buttons, "Next", ui::Place::Right({0, 0}, {96, 130}), [&econ] { econ.NextChapter(); },
                                  ui::style::Secondary);
    // Next uses the same arrow as Previous, and the scale of -1 in x mirrors it. The scale is set
    // on the icon's own object, so the button itself is not flipped.
    GameObject* nextIcon = ui::MakeImage(next->gameObject(), "Icon", Icons::Get(Icon::Back, 72, true), ui::Place::Center({0, 0}, {72, 72}))
                               ->gameObject();
    nextIcon->transform().localScale = {-1, 1, 1};
    ui.PreviousChapterButton = previous->gameObject();
    ui.NextChapterButton = next->gameObject();

    // The side bar rests flush with the right edge (anchored x 0) and slides in from x 300; it
    // starts below the header.
    GameObject* bar = ui::MakePanel(ls, "SideBar", {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {0, -70}, {640, 820}}, ui::style::Dialog);
    // The transform is kept because sliding the bar means changing its anchored position.
    ui.levelSelectionSideBar = bar->GetComponent<RectTransform>();
    ui.levelLabelText = ui::MakeLabel(bar, "Label", "", ui::Place::Top(70, -24), {.fontSize = 46, .bold = true});
    ui.levelObjectiveDescriptionText = ui::MakeLabel(bar, "Objective", "", ui::Place::Top(130, -100, 580), {.fontSize = 30});
    GameObject* objectives = ui::MakeRect(bar, "Objectives", ui::Place::Center({0, 90}, {580, 240}));
    // These arrays hold the addresses of the EconomyUI fields, so one loop can fill them. Both
    // must list the fields in the same order, or a star would end up beside another objective's
    // text.
    Text** texts[3] = {&ui.oneStarLevelObjectiveText, &ui.twoStarLevelObjectiveText, &ui.threeStarLevelObjectiveText};
    Image** images[3] = {&ui.oneStarLevelObjectiveImage, &ui.twoStarLevelObjectiveImage, &ui.threeStarLevelObjectiveImage};
    for (int n = 0; n < 3; ++n) {
        // The rows go downwards 80 apart: n 0 at y 60, n 1 at -20 and n 2 at -100, for one, two
        // and three stars.
        GameObject* row = ui::MakeRect(objectives, "Objective" + std::to_string(n + 1), ui::Place::Center({0, 60.f - 80.f * n}, {580, 70}));
        *images[n] = ui::MakeImage(row, "Star", ui.levelObjectiveEmptyStarSprite, ui::Place::Left({0, 0}, {52, 52}));
        *texts[n] = ui::MakeLabel(row, "Text", "", ui::Place::Left({70, 0}, {510, 64}), {.fontSize = 30, .alignment = TextAnchor::MiddleLeft});
    }
    GameObject* rewards = ui::MakeRect(bar, "Rewards", ui::Place::Center({0, -160}, {580, 200}));
    ui::MakeLabel(rewards, "Title", "REWARDS", ui::Place::Top(44, 0), {.fontSize = 30, .color = kGold, .bold = true});
    // The three rows step down by 55, from 30 to -25 to -80, below the title at the top of the
    // rewards area.
    Row(rewards, "Cash", 30, Icon::Cash, &ui.levelCashRewardsText);
    Row(rewards, "Gold", -25, Icon::Gold, &ui.levelGoldRewardsText);
    Row(rewards, "XP", -80, Icon::Star, &ui.userLevelRewardsText);
    // The button is kept in EconomyUI as well, so that code outside this builder can reach it.
    ui.levelSelectionPlayButton =
        ui::MakeTextButton(bar, "Play", "PLAY", ui::Place::Bottom({0, 34}, {420, 110}), [&m] { m.PlayTheGame(); }, ui::style::Positive);

    // Back to the main menu: the main menu is shown first, so going back hides the selection.
    m.AddBackButton(ui::MakeTextButton(ls, "Back", "BACK", ui::Place::At({0, 0}, {40, 40}, {220, 90}), [&m] {
        m.ObjectEnabler(m.MainMenu);
        m.GoBackToMainMenu();
    }, ui::style::Secondary));
    // Under the cards, beside the side bar.
    BuildPromotionIcon(ls, ui::Place::At({1, 0}, {-660, 20}, {160, 160}));
    // The selection starts hidden, and this comes after its children have been made and placed.
    ls->SetActive(false);
}

}  // namespace quiver::menu_scene
