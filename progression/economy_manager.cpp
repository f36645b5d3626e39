/*
 * Runs the menu's economy: level cards and chapters, the armory's bows and arrows, the cash and
 * gold counters, and the purchase of power. Constants holds the stored state, and the fields here
 * are copies that DataRefreshManager and RefreshLevelCardData reload and draw. A purchase checks
 * the price against the copy, writes the store, reloads, then reselects the weapon so its panel is
 * redrawn. Rewards go through a queue of pending changes, each applied once: when its animation
 * time is over, or earlier when ApplyPendingChanges empties the queue. Many widgets are found by
 * child position, so the menu's object tree has to keep its order.
 */
#include "progression/economy_manager.h"

#include <algorithm>
#include <string>

#include "platform/engine/ui_null_safe.h"
#include "progression/menu.h"
#include "progression/text_case.h"
#include "progression/time_management.h"
#include "services/cs_utility.h"
#include "services/sound_manager.h"
#include "store/constants.h"

namespace quiver {

using namespace engine;

namespace {

// The button a price or cost text sits on.
Button* ButtonAbove(Text* t) {
    // The text must sit directly under its button. With another object in between, this gives null
    // and the button is left as it is.
    GameObject* parent = t ? t->gameObject()->parent() : nullptr;
    return parent ? parent->GetComponent<Button>() : nullptr;
}
template <class T>
T* ComponentOfChild(GameObject* g, int index) {
    GameObject* child = g ? g->GetChild(index) : nullptr;
    return child ? child->GetComponent<T>() : nullptr;
}
SoundManager* Sounds() { return SoundManager::instance.get(); }
void LogEvent(std::string_view name) {
    if (CSUtility* hub = CSUtility::Instance()) hub->logSimpleEvent(name);
}
// The step offered: the next one to buy, else the last one (shown as bought); -1 when none.
int OfferedStep(int bought, size_t steps) { return std::min(bought, static_cast<int>(steps) - 1); }
// Every step bought: nothing more is sold (a stored count beyond the steps reads as the last one).
bool AllStepsBought(int bought, size_t steps) { return steps > 0 && bought >= static_cast<int>(steps); }
// What the bought steps add to each rating: each step's amount is the rating's rise once it is bought.
float BoughtAmount(const std::vector<Upgrade>& steps, int bought) {
    // With amounts 10, 25 and 45, two bought steps give index 1 and a rise of 25; a stored count
    // of 5 is cut to the last step and gives 45; none bought gives -1 and 0.
    const int last = std::min(bought, static_cast<int>(steps.size())) - 1;
    return last >= 0 ? steps[static_cast<size_t>(last)].upgradeAmount : 0.f;
}
constexpr const char* kAllStepsBought = "MAX";
}  // namespace

// Chapter and place within it come from groups of six, all counted from 1: i = 7 gives "2-2
// MISSION 8".
std::string LevelLabel(int i) {
    return UpperCase(std::to_string(i / 6 + 1) + "-" + std::to_string(i % 6 + 1) + " Mission " + std::to_string(i + 1));
}

// ---- start ------------------------------------------------------------------------------------

void EconomyManager::OnEnable() {
    instance = this;
    DataRefreshManager();
    RefreshLevelCardData();
}

void EconomyManager::OnDisable() {
    // The menu is going away (a level or the duel loads) before the effect ended: the change
    // still counts.
    ApplyPendingChanges();
}

// ---- level selection --------------------------------------------------------------------------

void EconomyManager::WorkingLists() {
    const int mode = Constants::Mode;
    if (mode != 0 && mode != 1) return;
    const LevelCardList& cards = mode == 0 ? levelCards1 : levelCards2;
    const ChapterList& chapters = mode == 0 ? chaptersList1 : chaptersList2;
    // The modes have chapters of their own: the working lists take the mode's length with its entries.
    levelCards = cards;
    chaptersList = chapters;
}

void EconomyManager::RefreshLevelCardData() {
    const int mode = Constants::Mode;
    if (mode == 0) unlockedLevels = Constants::GetUnlockedLevels();
    if (mode == 1) unlockedLevels = Constants::GetUnlockedLevels1();
    unlockedChapters = 0;
    // Each card's stars must be loaded before the chapter loop below adds them up.
    for (int i = 0; i < static_cast<int>(levelCards.size()); ++i) CardRefresh(i);
    // The countdown concerns this one chapter and is tested only for c > 0, so it cannot lock the
    // first page.
    const int nextChapter = Constants::GetNextChapter();
    const bool countdownPending = Constants::GetChapterTimerStart() == 1;
    for (int c = 0; c < static_cast<int>(chaptersList.size()); ++c) {
        Chapter& chapter = *chaptersList[static_cast<size_t>(c)];
        // A page is locked while it has no levels, until the previous chapter's stars have been
        // reached, and while its unlock countdown is pending.
        const bool locked = chapter.isComingSoon || Constants::GetChapterReadyToUnlock(c) != 1 ||
                            (countdownPending && c == nextChapter && c > 0);
        Show(chapter.chapterLockedUIObject, locked);
        // Coming-soon pages own no cards, so they get no star sum and do not count as unlocked.
        if (chapter.isComingSoon) continue;
        int sum = 0;
        // Chapter 2 adds up cards 12 to 17; the second bound stops at the end of a short list.
        for (int i = 6 * c; i < 6 * c + 6 && i < static_cast<int>(levelCards.size()); ++i) sum += levelCards[static_cast<size_t>(i)]->starsEarned;
        chapter.starsEarned = sum;
        Constants::SetChapterEarnedStars(c, sum);
        // The first chapter has no chapter before it, so its own stars decide. The others keep the
        // flag they already have.
        if (c == 0) chapter.chapterUnlocked = sum >= chapter.starsRequired;
        if (chapter.chapterUnlocked) ++unlockedChapters;
    }
    Constants::SetUnlockedChapters(unlockedChapters);
}

// Loads one card's stored progress, then finds its widgets by position and draws them. Progress is
// filled in even when the card has no object on the page, so the star sums and the side bar still
// work.
void EconomyManager::CardRefresh(int i) {
    WorkingLists();
    LevelCard& card = *levelCards[static_cast<size_t>(i)];
    const int mode = Constants::Mode;
    if (mode == 0 || mode == 1) {
        card.starsEarned = mode == 0 ? Constants::GetLevelCardEarnedStars(i) : Constants::GetLevelCardEarnedStars2(i);
        auto met = [&](int n) {
            // Each mode stores its stars and objective results separately, hence the two getters.
            return (mode == 0 ? Constants::GetLevelObjectiveNumberStatus(i, n) : Constants::GetLevelObjectiveNumberStatus2(i, n)) == 1;
        };
        card.oneStarLevelObjectiveStatus = met(0);
        card.twoStarLevelObjectiveStatus = met(1);
        card.threeStarLevelObjectiveStatus = met(2);
    }
    card.levelStatus = Constants::GetLevelCardLevelStatus(i) == 1;
    card.levelLabel = LevelLabel(i);

    // Card 8 lies on page 1: it is child 2 of the holder, which is the page's first child.
    const size_t chapterIndex = static_cast<size_t>(i / 6);
    GameObject* page = chapterIndex < chaptersList.size() ? chaptersList[chapterIndex]->chapterObject : nullptr;
    GameObject* holder = page ? page->GetChild(0) : nullptr;
    GameObject* cardObject = holder ? holder->GetChild(i % 6) : nullptr;
    // Stays null for a card without an object; ChangeLevelCard tests it before touching the
    // highlight.
    card.LevelCardObject = cardObject ? &cardObject->transform() : nullptr;
    if (!cardObject) return;
    card.levelStatusImage = ComponentOfChild<Image>(cardObject, 0);
    // The card's children by position: 0 the status image, 1 the group of three stars, 2 the
    // selection highlight, 3 the lock.
    GameObject* stars = cardObject->GetChild(1);
    card.firstStarImage = ComponentOfChild<Image>(stars, 0);
    card.secondStarImage = ComponentOfChild<Image>(stars, 1);
    card.thirdStarImage = ComponentOfChild<Image>(stars, 2);

    // With 4 unlocked levels, cards 0 to 2 show a status image, card 3 is open without one, and
    // cards from 4 on show the lock.
    Show(card.levelStatusImage, i + 1 < unlockedLevels);
    Show(cardObject->GetChild(3), i >= unlockedLevels);
    if (card.levelStatusImage)
        card.levelStatusImage->sprite =
            card.levelStatus ? economyUI.threeStarCompletedLevelStatusSprite : economyUI.lessThanThreeStarCompletedLevelStatusSprite;
    Image* starImages[3] = {card.firstStarImage, card.secondStarImage, card.thirdStarImage};
    // Star k is filled from k + 1 earned stars on, so 2 stars fill the first two images.
    for (int k = 0; k < 3; ++k)
        if (starImages[k])
            starImages[k]->sprite = card.starsEarned >= k + 1 ? economyUI.levelCardFilledStarSprite : economyUI.levelCardEmptyStarSprite;
    // The native size comes from the sprite, so this has to follow the sprite changes above.
    for (Image* image : {card.levelStatusImage, card.firstStarImage, card.secondStarImage, card.thirdStarImage})
        if (image) image->SetNativeSize();
}

void EconomyManager::OpenLevelSelectionScene() {
    LogEvent("User entered level selection");
    RefreshLevelCardData();
    WorkingLists();
    // Puts each page back to full scale and opacity with only the first one active, so the steps
    // below start from a known state whatever an earlier page change left behind.
    for (size_t c = 0; c < chaptersList.size(); ++c) {
        GameObject* page = chaptersList[c]->chapterObject;
        if (!page) continue;
        page->SetActive(c == 0);
        page->transform().localScale = Vector3::one();
        for (Image* image : page->GetComponentsInChildren<Image>(true)) image->color.a = 1;
        for (Text* text : page->GetComponentsInChildren<Text>(true)) text->color = Color::white();
    }
    currentChapter = 0;
    // Walks forward from the first page to the last unlocked one, moving currentChapter with each
    // step: 3 unlocked chapters take two steps and end on chapter 2.
    for (int k = 0; k < unlockedChapters - 1; ++k) NextChapter();
    // With no chapter unlocked the loop does not run and this keeps the index at 0 instead of -1.
    currentChapter = std::max(0, unlockedChapters - 1);
    UpdateChapterData(currentChapter);
    ChapterButtonsVisibility();
    if (levelCards.empty()) return;
    const int cards = static_cast<int>(levelCards.size());
    // Picks the newest open level, but not beyond the shown chapter: with 14 levels unlocked and
    // chapter 1 on screen, min(13, 11) selects card 11. Once all levels are unlocked it is the
    // last card.
    const int selected = unlockedLevels < cards ? std::min(unlockedLevels - 1, 6 * currentChapter + 5) : cards - 1;
    // An unlocked count of 0 would give -1, which the clamp turns into the first card.
    ChangeLevelCard(std::clamp(selected, 0, cards - 1));
}

void EconomyManager::ChapterButtonsVisibility() {
    Show(economyUI.NextChapterButton, currentChapter + 1 != static_cast<int>(chaptersList.size()));
    Show(economyUI.PreviousChapterButton, currentChapter != 0);
}

// Only the end of the list stops the step. A locked chapter can be paged to, and its lock object
// then covers it.
void EconomyManager::NextChapter() {
    if (currentChapter + 1 >= static_cast<int>(chaptersList.size())) return;
    if (SoundManager* s = Sounds()) s->buttonClickSound();
    // The animation needs both the old and the new index, so it is started before currentChapter
    // moves.
    if (Menu* menu = Menu::instance.get()) menu->AnimateChapters(currentChapter, currentChapter + 1);
    currentChapter += 1;
    UpdateChapterData(currentChapter);
    ChapterButtonsVisibility();
}

void EconomyManager::PreviousChapter() {
    if (currentChapter <= 0) return;
    if (SoundManager* s = Sounds()) s->buttonClickSound();
    if (Menu* menu = Menu::instance.get()) menu->AnimateChapters(currentChapter, currentChapter - 1);
    currentChapter -= 1;
    UpdateChapterData(currentChapter);
    ChapterButtonsVisibility();
}

// Draws the star sum left by the last RefreshLevelCardData, so after progress has changed that
// refresh has to come first.
void EconomyManager::UpdateChapterData(int index) {
    if (index < 0 || index >= static_cast<int>(chaptersList.size())) return;
    const Chapter& chapter = *chaptersList[static_cast<size_t>(index)];
    SetText(economyUI.chapterTitleText, "Chapter " + std::to_string(index + 1));
    SetText(economyUI.chapterEarnedStarsText, std::to_string(chapter.starsEarned));
    // The lock message is the first child of the chapter's lock object.
    Text* lockedText = chapter.chapterLockedUIObject ? ComponentOfChild<Text>(chapter.chapterLockedUIObject, 0) : nullptr;
    if (chapter.isComingSoon)
        SetText(lockedText, "MORE LEVELS COMING SOON.");
    else if (index != Constants::GetNextChapter())  // the running countdown writes its own text
        SetText(lockedText, "UNLOCK THIS CHAPTER BY EARNING ATLEAST " + std::to_string(chapter.starsRequired) +
                                " STARS IN THE PREVIOUS CHAPTER.");
}

void EconomyManager::ChangeLevelCard(int cardID) {
    if (cardID < 0 || cardID >= static_cast<int>(levelCards.size())) return;
    if (SoundManager* s = Sounds()) {
        s->buttonClickSound();
        s->WhooshSound();
    }
    // Checks the range because currentLevel may still come from the other mode, whose list can be
    // longer.
    auto highlight = [&](int level, bool shown) {
        if (level < 0 || level >= static_cast<int>(levelCards.size())) return;
        if (Transform* t = levelCards[static_cast<size_t>(level)]->LevelCardObject) Show(t->gameObject()->GetChild(2), shown);
    };
    // The old card is switched off before the new one is switched on, so choosing the same card
    // again leaves it lit.
    highlight(currentLevel, false);
    currentLevel = cardID;
    highlight(currentLevel, true);
    // The number goes with the content: 3 for the level side bar here, 1 for a bow in ChangeBow
    // and 2 for an arrow in ChangeArrow. Without a menu the matching refresher is called directly.
    if (Menu* menu = Menu::instance.get())
        menu->AnimateSideBar(economyUI.levelSelectionSideBar, 3);
    else
        LevelSideBarDataRefresher();
}

void EconomyManager::LevelSideBarDataRefresher() {
    if (currentLevel < 0 || currentLevel >= static_cast<int>(levelCards.size())) return;
    const LevelCard& card = *levelCards[static_cast<size_t>(currentLevel)];
    // One row per star lets a single loop draw all three; a row's text and image are each
    // optional.
    struct Star {
        Text* text;
        Image* image;
        int amount;
        ObjectiveCategory category;
        bool met;
    } stars[3] = {
        {economyUI.oneStarLevelObjectiveText, economyUI.oneStarLevelObjectiveImage, card.oneStarObjectiveAmount,
         card.oneStarObjective, card.oneStarLevelObjectiveStatus},
        {economyUI.twoStarLevelObjectiveText, economyUI.twoStarLevelObjectiveImage, card.twoStarObjectiveAmount,
         card.twoStarObjective, card.twoStarLevelObjectiveStatus},
        {economyUI.threeStarLevelObjectiveText, economyUI.threeStarLevelObjectiveImage, card.threeStarObjectiveAmount,
         card.threeStarObjective, card.threeStarLevelObjectiveStatus},
    };
    for (const Star& s : stars) {
        if (s.text) {
            s.text->SetText(ObjectiveWording(s.amount, s.category));
            s.text->color = s.met ? economyUI.levelObjectiveCompletedColor : economyUI.levelObjectiveIncompleteColor;
        }
        if (s.image) {
            s.image->sprite = s.met ? economyUI.levelObjectiveFilledStarSprite : economyUI.levelObjectiveEmptyStarSprite;
            s.image->SetNativeSize();
        }
    }
    SetText(economyUI.levelLabelText, card.levelLabel);
    SetText(economyUI.levelObjectiveDescriptionText, UpperCase(card.levelMainObjective));
    SetText(economyUI.levelCashRewardsText, std::to_string(card.cashReward));
    SetText(economyUI.levelGoldRewardsText, std::to_string(card.goldReward));
    SetText(economyUI.userLevelRewardsText, std::to_string(card.userLevelReward));
    const int mode = Constants::Mode;
    if (mode != 0 && mode != 1) return;
    unlockedLevels = mode == 0 ? Constants::GetUnlockedLevels() : Constants::GetUnlockedLevels1();
    // Level indexes start at 0, so with 4 unlocked levels 0 to 3 can be played. This agrees with
    // the lock shown by CardRefresh from index 4 on.
    if (economyUI.levelSelectionPlayButton) economyUI.levelSelectionPlayButton->interactable = currentLevel < unlockedLevels;
}

// ---- armory -----------------------------------------------------------------------------------

void EconomyManager::WeaponStateLoad() {
    // The first argument of the weapon getters is the kind: 0 for bows, 1 for arrows. The stored
    // values overwrite the fields here, so a change made only in memory is lost at the next
    // DataRefreshManager.
    for (size_t n = 0; n < bowEconomy.size(); ++n) {
        bowEconomy[n].isUnlocked = Constants::GetWeaponLockStatus(0, static_cast<int>(n)) == 1;
        bowEconomy[n].currentUpgrade = Constants::GetWeaponNextUpgrade(0, static_cast<int>(n));
    }
    for (size_t n = 0; n < arrowEconomy.size(); ++n) {
        arrowEconomy[n].isUnlocked = Constants::GetWeaponLockStatus(1, static_cast<int>(n)) == 1;
        arrowEconomy[n].currentUpgrade = Constants::GetWeaponNextUpgrade(1, static_cast<int>(n));
    }
    currentEquippedBow = Constants::GetCurrentWeapon();
}

void EconomyManager::EnableBow() {
    // DataRefreshManager looks at whether this panel is active to decide which weapon panel to
    // draw, so the two panels are switched before a weapon is selected.
    Show(economyUI.arrowEconomyUI, false);
    Show(economyUI.bowEconomyUI, true);
    if (economyUI.weaponBowImage) economyUI.weaponBowImage->sprite = economyUI.weaponBowOnSprite;
    if (economyUI.weaponArrowImage) economyUI.weaponArrowImage->sprite = economyUI.weaponArrowOffSprite;
    ChangeBow(0);
}

void EconomyManager::EnableArrow() {
    Show(economyUI.bowEconomyUI, false);
    Show(economyUI.arrowEconomyUI, true);
    if (economyUI.weaponBowImage) economyUI.weaponBowImage->sprite = economyUI.weaponBowOffSprite;
    if (economyUI.weaponArrowImage) economyUI.weaponArrowImage->sprite = economyUI.weaponArrowOnSprite;
    ChangeArrow(0);
}

void EconomyManager::NextBow() {
    if (SoundManager* s = Sounds()) s->buttonClickSound();
    // ChangeBow checks the range, so a step past either end leaves the selection alone.
    ChangeBow(currentBow + 1);
}

void EconomyManager::PreviousBow() {
    if (SoundManager* s = Sounds()) s->buttonClickSound();
    ChangeBow(currentBow - 1);
}

void EconomyManager::ChangeBow(int bowID) {
    const int bows = static_cast<int>(bowEconomy.size());
    if (bowID < 0 || bowID >= bows) return;
    LogEvent("User entered upgrades (bow number: " + std::to_string(bowID + 1) + ")");
    if (SoundManager* s = Sounds()) s->buttonClickSound();
    // Set before the side bar is refreshed, because bowUIManager draws whichever bow this index
    // names.
    currentBow = bowID;
    Show(economyUI.NextBowButton, bowID < bows - 1);
    Show(economyUI.PreviousBowButton, bowID > 0);
    if (Menu* menu = Menu::instance.get())
        menu->AnimateSideBar(economyUI.upgradeSideBar, 1);
    else
        bowUIManager();
    Show(economyUI.bowButtons, true);
    Show(economyUI.bowNameText, true);
    Show(economyUI.arrowButtons, false);
    const BowEconomy& bow = bowEconomy[static_cast<size_t>(bowID)];
    for (const BowEconomy& b : bowEconomy) Show(b.bowObject, &b == &bow);
    // A model shows only when its parent is active too. The bow's parent is therefore switched on
    // here, and the arrow's is switched off just below, leaving one kind of weapon in view.
    if (bow.bowObject)
        if (GameObject* parent = bow.bowObject->parent(); parent && !parent->activeSelf()) parent->SetActive(true);
    if (currentArrow >= 0 && currentArrow < static_cast<int>(arrowEconomy.size()))
        if (GameObject* model = arrowEconomy[static_cast<size_t>(currentArrow)].arrowObject)
            if (GameObject* parent = model->parent(); parent && parent->activeSelf()) parent->SetActive(false);
    const bool equipped = bowID == currentEquippedBow;
    // An owned bow that is not equipped shows the equip button; a locked or equipped one shows the
    // status text instead, so the two are never visible together.
    Show(economyUI.equipButton, bow.isUnlocked && !equipped);
    Show(economyUI.bowStatusText, !bow.isUnlocked || equipped);
}

// Follows the same path as ChangeBow, except that arrows have no equipped state and no previous or
// next buttons to update.
void EconomyManager::ChangeArrow(int arrowID) {
    if (arrowID < 0 || arrowID >= static_cast<int>(arrowEconomy.size())) return;
    if (SoundManager* s = Sounds()) s->buttonClickSound();
    currentArrow = arrowID;
    if (Menu* menu = Menu::instance.get())
        menu->AnimateSideBar(economyUI.upgradeSideBar, 2);
    else
        arrowUIManager();
    Show(economyUI.arrowButtons, true);
    Show(economyUI.bowButtons, false);
    Show(economyUI.bowNameText, false);
    const ArrowEconomy& arrow = arrowEconomy[static_cast<size_t>(arrowID)];
    for (const ArrowEconomy& a : arrowEconomy) Show(a.arrowObject, &a == &arrow);
    if (arrow.arrowObject)
        if (GameObject* parent = arrow.arrowObject->parent(); parent && !parent->activeSelf()) parent->SetActive(true);
    if (currentBow >= 0 && currentBow < static_cast<int>(bowEconomy.size()))
        if (GameObject* model = bowEconomy[static_cast<size_t>(currentBow)].bowObject)
            if (GameObject* parent = model->parent(); parent && parent->activeSelf()) parent->SetActive(false);
}

void EconomyManager::bowUIManager() {
    if (currentBow < 0 || currentBow >= static_cast<int>(bowEconomy.size())) return;
    const BowEconomy& bow = bowEconomy[static_cast<size_t>(currentBow)];
    // One field serves both weapon panels, so it belongs to the panel drawn last. With 3 steps, 1
    // bought offers index 1, 3 bought stay at index 2 marked as maxed, and a bow without steps
    // gives -1.
    nextUpgrade = OfferedStep(bow.currentUpgrade, bow.upgrades.size());
    const bool maxed = AllStepsBought(bow.currentUpgrade, bow.upgrades.size());
    const float bought = BoughtAmount(bow.upgrades, bow.currentUpgrade);
    // Ratings are drawn on a scale of 1000: an attack of 400 with a bought rise of 50 fills 0.45.
    SetFill(economyUI.bowAttackFiller, (bow.attack + bought) / 1000);
    SetFill(economyUI.bowConvergentFiller, (bow.convergent + bought) / 1000);
    SetFill(economyUI.bowSpeedFiller, (bow.speed + bought) / 1000);
    SetFill(economyUI.bowStabilityFiller, (bow.stability + bought) / 1000);
    // Already a fraction of the bar: it is not divided by 1000 and upgrades do not raise it.
    SetFill(economyUI.bowPowerFiller, bow.power);

    SetText(economyUI.bowUnlockPriceText, UpperCase(std::to_string(bow.bowUnlockPrice)));
    Button* buy = ButtonAbove(economyUI.bowUnlockPriceText);
    if (buy) {
        buy->interactable = currentCash >= bow.bowUnlockPrice;
        buy->gameObject()->SetActive(!bow.isUnlocked);
    }
    Show(economyUI.bowLockImage, !bow.isUnlocked);

    Button* upgrade = ButtonAbove(economyUI.bowUpgradeText);
    // Without steps there is nothing to preview, so the preview bars are emptied rather than left
    // showing the previous bow.
    if (nextUpgrade < 0) {
        for (Image* f : {economyUI.bowAttackUpgradeFiller, economyUI.bowConvergentUpgradeFiller, economyUI.bowSpeedUpgradeFiller,
                         economyUI.bowStabilityUpgradeFiller})
            SetFill(f, 0);
    } else {
        const Upgrade& step = bow.upgrades[static_cast<size_t>(nextUpgrade)];
        SetText(economyUI.bowUpgradeText, maxed ? kAllStepsBought : std::to_string(step.upgradeCost));
        if (upgrade) upgrade->interactable = !maxed && currentCash >= step.upgradeCost;
        // Adds the step to the base rating, not to the bought rise, since each amount already
        // includes the earlier steps. With attack 400, steps of 50 and 120 and one bought, the bar
        // shows 0.45 and the preview 0.52.
        SetFill(economyUI.bowAttackUpgradeFiller, (bow.attack + step.upgradeAmount) / 1000);
        SetFill(economyUI.bowConvergentUpgradeFiller, (bow.convergent + step.upgradeAmount) / 1000);
        SetFill(economyUI.bowSpeedUpgradeFiller, (bow.speed + step.upgradeAmount) / 1000);
        SetFill(economyUI.bowStabilityUpgradeFiller, (bow.stability + step.upgradeAmount) / 1000);
    }
    // Upgrades are offered only for an owned bow that has steps.
    if (upgrade) upgrade->gameObject()->SetActive(bow.isUnlocked && nextUpgrade >= 0);

    SetText(economyUI.bowNameText, UpperCase(bow.WeaponName));
    const bool equipped = currentBow == currentEquippedBow;
    // Equipped takes precedence over locked; an owned bow that is not equipped gets an empty text.
    SetText(economyUI.bowStatusText, equipped ? UpperCase("Equipped") : !bow.isUnlocked ? UpperCase("Buy It Now") : std::string());
    for (const BowEconomy& b : bowEconomy) Show(b.bowObject, &b == &bow);
}

void EconomyManager::arrowUIManager() {
    if (currentArrow < 0 || currentArrow >= static_cast<int>(arrowEconomy.size())) return;
    const ArrowEconomy& arrow = arrowEconomy[static_cast<size_t>(currentArrow)];
    nextUpgrade = OfferedStep(arrow.currentUpgrade, arrow.upgrades.size());
    const bool maxed = AllStepsBought(arrow.currentUpgrade, arrow.upgrades.size());
    const float bought = BoughtAmount(arrow.upgrades, arrow.currentUpgrade);
    SetFill(economyUI.arrowAttackFiller, (arrow.attack + bought) / 1000);
    SetFill(economyUI.arrowCriticalFiller, (arrow.critical + bought) / 1000);
    // Guards the index: -1 means the arrow has no steps, and the preview is then left untouched.
    if (nextUpgrade >= 0) {
        const Upgrade& step = arrow.upgrades[static_cast<size_t>(nextUpgrade)];
        SetFill(economyUI.arrowAttackUpgradeFiller, (arrow.attack + step.upgradeAmount) / 1000);
        SetFill(economyUI.arrowCriticalUpgradeFiller, (arrow.critical + step.upgradeAmount) / 1000);
        SetText(economyUI.arrowUpgradeText, maxed ? kAllStepsBought : std::to_string(step.upgradeCost));
    }
    // Once every step is bought the button says so and sells nothing more.
    if (Button* upgrade = ButtonAbove(economyUI.arrowUpgradeText)) upgrade->interactable = !maxed;
    SetText(economyUI.arrowUnlockPriceText, std::to_string(arrow.arrowPrice));
    // An arrow owned is not sold again, as a bow owned is not: its BUY button goes.
    if (Button* buy = ButtonAbove(economyUI.arrowUnlockPriceText)) buy->gameObject()->SetActive(!arrow.isUnlocked);
    SetText(economyUI.arrowNameText, arrow.WeaponName);
    SetText(economyUI.arrowStatusText, arrow.isUnlocked ? std::string() : "Buy It Now");
    SetText(economyUI.arrowDescriptionHeadingText, arrow.WeaponDescriptionHeading);
    SetText(economyUI.arrowDescriptionText, arrow.WeaponDescription);
    for (const ArrowEconomy& a : arrowEconomy) Show(a.arrowObject, &a == &arrow);
}

void EconomyManager::BuyBow() {
    if (SoundManager* s = Sounds()) s->WeaponUnlockSound();
    if (currentBow < 0 || currentBow >= static_cast<int>(bowEconomy.size())) return;
    BowEconomy& bow = bowEconomy[static_cast<size_t>(currentBow)];
    if (currentCash < bow.bowUnlockPrice) return;
    bow.isUnlocked = true;
    // All three values are stored before DataRefreshManager runs, because it reloads the lock
    // state and balance from the store and would undo a change that had not been written yet.
    Constants::SetBow(currentBow, 1);
    // Writes back the copy less the price, so currentCash has to equal the stored balance at this
    // point. Code that changes the coins elsewhere must refresh the copy.
    Constants::SetCoins(currentCash - bow.bowUnlockPrice);
    Constants::SetWeaponLockStatus(0, currentBow, 1);
    DataRefreshManager();
    // Selects the bow again so that its equip button and status text follow the new ownership.
    ChangeBow(currentBow);
    Shine();
}

void EconomyManager::BuyArrow() {
    if (SoundManager* s = Sounds()) s->WeaponUnlockSound();
    if (currentArrow < 0 || currentArrow >= static_cast<int>(arrowEconomy.size())) return;
    ArrowEconomy& arrow = arrowEconomy[static_cast<size_t>(currentArrow)];
    if (arrow.isUnlocked) return;  // owned already: the price would buy nothing
    if (currentCash < arrow.arrowPrice) return;
    arrow.isUnlocked = true;
    Constants::SetArrow(currentArrow, 1);
    Constants::SetCoins(currentCash - arrow.arrowPrice);
    // As in BuyBow, ownership and balance are written before the reload. Kind 1 stands for arrows.
    Constants::SetWeaponLockStatus(1, currentArrow, 1);
    DataRefreshManager();
    ChangeArrow(currentArrow);
    Shine();
}

void EconomyManager::BuyBowUpgrade() {
    if (SoundManager* s = Sounds()) s->WeaponUnlockSound();
    if (currentBow < 0 || currentBow >= static_cast<int>(bowEconomy.size())) return;
    BowEconomy& bow = bowEconomy[static_cast<size_t>(currentBow)];
    if (bow.upgrades.empty()) return;  // no step to buy (its button is hidden)
    if (AllStepsBought(bow.currentUpgrade, bow.upgrades.size())) return;
    // nextUpgrade may be -1 or come from the arrow panel, so it is clamped to this bow's steps
    // before it is used as an index.
    const Upgrade& step = bow.upgrades[static_cast<size_t>(std::clamp(nextUpgrade, 0, static_cast<int>(bow.upgrades.size()) - 1))];
    if (currentCash < step.upgradeCost) return;
    Constants::SetCoins(currentCash - step.upgradeCost);
    DataRefreshManager();
    // The increment has to follow the refresh above, which reloads the old count from the store.
    // Raised before it and not yet written, the new step would be overwritten. ChangeBow then
    // redraws with the new count.
    bow.currentUpgrade += 1;
    Constants::SetWeaponNextUpgrade(0, currentBow, bow.currentUpgrade);
    ChangeBow(currentBow);
    Shine();
}

void EconomyManager::BuyArrowUpgrade() {
    if (SoundManager* s = Sounds()) s->WeaponUnlockSound();
    if (currentArrow < 0 || currentArrow >= static_cast<int>(arrowEconomy.size())) return;
    ArrowEconomy& arrow = arrowEconomy[static_cast<size_t>(currentArrow)];
    if (arrow.upgrades.empty()) return;
    if (AllStepsBought(arrow.currentUpgrade, arrow.upgrades.size())) return;
    // Clamped for the same reason as in BuyBowUpgrade: the index is shared between the two panels.
    const Upgrade& step =
        arrow.upgrades[static_cast<size_t>(std::clamp(nextUpgrade, 0, static_cast<int>(arrow.upgrades.size()) - 1))];
    if (currentCash < step.upgradeCost) return;
    Constants::SetCoins(currentCash - step.upgradeCost);
    DataRefreshManager();
    // Raised after the reload and then stored, in the same order as for a bow.
    arrow.currentUpgrade += 1;
    Constants::SetWeaponNextUpgrade(1, currentArrow, arrow.currentUpgrade);
    ChangeArrow(currentArrow);
    Shine();
}

// Relies on ChangeBow showing the equip button only for an owned bow. The affected widgets are set
// directly, so the side bar is not animated again.
void EconomyManager::SetCurrentBow() {
    if (SoundManager* s = Sounds()) s->WeaponEquipSound();
    Constants::SetCurrentWeapon(currentBow);
    currentEquippedBow = currentBow;
    SetText(economyUI.bowStatusText, "EQUIPPED");
    Show(economyUI.bowStatusText, true);
    Show(economyUI.equipButton, false);
}

void EconomyManager::Shine() {
    if (!economyUI.weaponShineEffect) return;
    // Without this the earlier timer would hide the new shine too soon: a second purchase 0.2 s
    // after the first would shine for only 0.15 s.
    if (shineRoutine_) StopRoutine(shineRoutine_);
    economyUI.weaponShineEffect->SetActive(true);
    shineRoutine_ = StartRoutine(ShineRoutine());
}

Routine EconomyManager::ShineRoutine() {
    co_await WaitForSeconds(0.35);
    Show(economyUI.weaponShineEffect, false);
    // 0 means that no shine is running, so Shine does not try to stop a finished routine.
    shineRoutine_ = 0;
}

// ---- counters ---------------------------------------------------------------------------------

void EconomyManager::DataRefreshManager() {
    // The balances are read before the panels are drawn, because bowUIManager compares its prices
    // with currentCash.
    currentCash = Constants::GetCoins();
    currentGoldCoins = Constants::GetGold();
    currentEquippedBow = Constants::GetCurrentWeapon();
    playerData.userLevel = Constants::GetUserLevel();
    playerData.userLevelProgress = Constants::GetUserLevelProgress();
    WeaponStateLoad();
    // Redraws only the panel in use; with no bow panel set, the bow side is drawn.
    if (!economyUI.bowEconomyUI || economyUI.bowEconomyUI->activeSelf())
        bowUIManager();
    else
        arrowUIManager();
    SetText(economyUI.CashText, std::to_string(currentCash));
    SetText(economyUI.GoldCoinsText, std::to_string(currentGoldCoins));
    SetText(economyUI.userLevelText, "XP   " + std::to_string(playerData.userLevel));
    // The bar is the share of the points needed at the current level. The casts keep the division
    // from being done in integers, which would give 0 below a full level.
    SetFill(economyUI.userLevelProgress,
         static_cast<float>(playerData.userLevelProgress) / static_cast<float>(Constants::UserPointsForLevel(playerData.userLevel)));
    const TimeManagement* tm = TimeManagement::instance.get();
    // The timekeeper's running value is preferred, with the stored one as a fallback.
    const int power = tm ? tm->currentUserPower : Constants::GetUserPower();
    const int maxPower = tm ? tm->maxUserPower : Constants::GetMaxUserPower();
    // A maximum of 0 gives an empty bar instead of a division by zero.
    SetFill(economyUI.userPowerFiller, maxPower > 0 ? static_cast<float>(power) / static_cast<float>(maxPower) : 0.f);
    SetText(economyUI.userPowerBatteryText, std::to_string(power));
}

void EconomyManager::AddCashAnimation(int cashAmount) {
    SetText(economyUI.cashToAddText, std::to_string(cashAmount));
    const Menu* menu = Menu::instance.get();
    // The balance changes when the clip ends, or after a wait of 0 when there is no clip. The
    // fresh id lets the routine find this change in the queue again.
    StartChange({++nextChangeId_, false, cashAmount, {}}, menu && menu->cashAddAnimation ? menu->cashAddAnimation->length : 0);
}

void EconomyManager::AddCoinsAnimation(int coinsAmount) {
    SetText(economyUI.goldCoinsToAddText, std::to_string(coinsAmount));
    const Menu* menu = Menu::instance.get();
    StartChange({++nextChangeId_, true, coinsAmount, {}}, menu && menu->coinAddAnimation ? menu->coinAddAnimation->length : 0);
}

void EconomyManager::StartChange(PendingChange change, double waitSeconds) {
    // Queued before the routine starts, because CurrencyChange treats a change missing from the
    // queue as already applied.
    pending_.push_back(change);
    if (StartRoutine(CurrencyChange(change, waitSeconds))) return;
    // No routine can run on an inactive manager: the change takes effect at once.
    std::erase_if(pending_, [&](const PendingChange& p) { return p.id == change.id; });
    ApplyChange(change);
}

// The change is taken by value: a coroutine outlives the call that started it, and a reference
// would point to an argument that is gone after the wait.
Routine EconomyManager::CurrencyChange(PendingChange change, double waitSeconds) {
    if (Menu* menu = Menu::instance.get()) {
        if (change.gold)
            menu->PlayCoinAnimation();
        else if (change.amount > 0)
            menu->PlayCashAnimation();
    }
    // Real time, so the wait goes on even when the game's time scale is 0.
    co_await WaitForSecondsRealtime(waitSeconds);
    // Applied already when something asked for every pending change at once.
    auto due = std::find_if(pending_.begin(), pending_.end(), [&](const PendingChange& p) { return p.id == change.id; });
    if (due == pending_.end()) co_return;
    // Uses the queued entry, not the parameter, because WhenStored may have attached a callback to
    // it during the wait. It is taken out before being applied, since the callback may alter the
    // queue and invalidate the iterator.
    const PendingChange applied = std::move(*due);
    pending_.erase(due);
    ApplyChange(applied);
}

void EconomyManager::ApplyPendingChanges() {
    // The queue is emptied first: a callback may then queue new changes without disturbing this
    // loop, and the waiting routines find their ids gone and end without paying twice.
    const std::vector<PendingChange> due = std::move(pending_);
    pending_.clear();
    for (const PendingChange& c : due) ApplyChange(c);
}

void EconomyManager::WhenStored(std::function<void()> stored) {
    // With nothing pending, the balance is already stored and the callback runs at once. Otherwise
    // it waits on the change queued last, which holds one callback.
    if (pending_.empty()) return stored();
    pending_.back().stored = std::move(stored);
}

// Only displays: the amount must already be in the stored balance, which is read here and not
// added to.
void EconomyManager::ShowCashAdded(int cashAmount) {
    SetText(economyUI.cashToAddText, std::to_string(cashAmount));
    currentCash = Constants::GetCoins();
    SetText(economyUI.CashText, std::to_string(currentCash));
    if (Menu* menu = Menu::instance.get()) menu->PlayCashAnimation();
}

void EconomyManager::ApplyChange(const PendingChange& change) {
    // Added to the stored value as it is now, so changes running at the same time all count.
    if (change.gold) {
        Constants::SetGold(Constants::SaturatingAdd(Constants::GetGold(), change.amount));
        currentGoldCoins = Constants::GetGold();
        SetText(economyUI.GoldCoinsText, std::to_string(currentGoldCoins));
    } else {
        Constants::SetCoins(Constants::SaturatingAdd(Constants::GetCoins(), change.amount));
        currentCash = Constants::GetCoins();
        SetText(economyUI.CashText, std::to_string(currentCash));
    }
    // Comes last, so the callback finds the new balance both in the store and on the counter.
    if (change.stored) change.stored();
}

// ---- power ------------------------------------------------------------------------------------

void EconomyManager::WatchVideoToGetUserPower() {
    if (SoundManager* s = Sounds()) s->buttonClickSound();
    TimeManagement* tm = TimeManagement::instance.get();
    if (!tm) return;
    // Tested before the video is offered, so nobody watches one for a bar that would not fit.
    if (tm->currentUserPower >= tm->maxUserPower) {
        if (Menu* menu = Menu::instance.get()) menu->PlayFeebackActionAnimation(menu->fullPowerString, true);
        return;
    }
    if (CSUtility* hub = CSUtility::Instance()) {
        // The menu may be gone by the time the video ends. The callback therefore holds a
        // reference it can test, and without a manager it gives the bar through the timekeeper, so
        // the reward is one bar either way.
        Ref<EconomyManager> self = this;
        hub->showRewardedVideoAds(
            [self] {
                if (EconomyManager* econ = self.get())
                    econ->RewardedVideoComplete();
                else if (TimeManagement* keeper = TimeManagement::instance.get())
                    keeper->AddUserPowerBars(1, false);
            },
            {});
    }
}

void EconomyManager::RewardedVideoComplete() {
    if (TimeManagement* tm = TimeManagement::instance.get()) tm->AddUserPowerBars(1, false);
}

// A single bar costs 5 gold; the full offer gives 8 for 32, which is 4 gold a bar.
void EconomyManager::GetUserPowerWithCoins() { BuyPowerWithGold(5, 1); }
void EconomyManager::GetUserPowerFull() { BuyPowerWithGold(32, 8); }

void EconomyManager::BuyPowerWithGold(int price, int bars) {
    Menu* menu = Menu::instance.get();
    TimeManagement* tm = TimeManagement::instance.get();
    // Gold is tested before power, so a player short of gold sees that message even when the power
    // is full.
    if (currentGoldCoins < price) {
        if (menu) menu->PlayFeebackActionAnimation(menu->insufficientCoinsStrings, true);
        return;
    }
    // Leaves before any gold is taken, since without the timekeeper no bars could be added.
    if (!tm) return;
    if (tm->currentUserPower >= tm->maxUserPower) {
        if (menu) menu->PlayFeebackActionAnimation(menu->fullPowerString, true);
        return;
    }
    // The full price is charged even when fewer bars fit below the maximum.
    Constants::SetGold(currentGoldCoins - price);
    tm->AddUserPowerBars(bars, false);
    // Runs after both changes, so the gold counter and the power bar are redrawn together with
    // their new values.
    DataRefreshManager();
}

void EconomyManager::NoRewardedPanelActive() { Show(NoRewardedPanel, true); }
}  // namespace quiver
