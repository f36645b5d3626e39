/*
 * Turns the menu's JSON files into content structures and reports the first problem as text
 * instead of letting a JSON error escape. Each public loader hands Load a function that reads one
 * file's root; Load runs it and converts a JsonError into the result's error. LoadMenuContent
 * calls the loaders in a fixed order, keeps the first error, and only when every file was read
 * compares cards, chapters and bows with each other through CheckMode. The position of an entry in
 * its list is its number in the rest of the menu, so reordering a file renumbers levels, chapters
 * and weapons.
 */
#include "progression/economy_content.h"

#include <memory>

#include "platform/engine/json_content.h"

namespace quiver {

namespace {

using engine::JsonValue;

// The most a single reward may pay: far below the 32-bit balances it is added to, so that no card
// or bonus can carry a balance over the limit on its own.
constexpr int MaxCashReward = 1'000'000;
// The daily bonus row uses the cash and gold limits too, so changing one here changes what both
// files may contain.
constexpr int MaxGoldReward = 10'000;
constexpr int MaxExperienceReward = 100'000;

template <class T, class Read>
ContentResult<T> Load(const std::string& file, Read read) {
    // Both the parsing and the field reads run inside the try, so a JsonError from either becomes
    // the error text. Other exceptions pass through to the caller.
    try {
        const auto doc = engine::JsonDocument::Read(file);
        // The result is built while doc is still alive and must own its data, because doc ends
        // with this block.
        return {read(doc.Root()), {}};
    } catch (const engine::JsonError& e) {
        return {std::nullopt, e.what()};
    }
}

// The strings are the spelling used in the content files and are independent of the enumerator
// names. A new category needs a row here before a card can use it.
ObjectiveCategory Category(const JsonValue& n) {
    return n.Choice<ObjectiveCategory>({{"MissionClear", ObjectiveCategory::MissionClear},
                                        {"Accuracy", ObjectiveCategory::Accuracy},
                                        {"Headshot", ObjectiveCategory::Headshot},
                                        {"Time", ObjectiveCategory::Time},
                                        {"PlayerHP", ObjectiveCategory::PlayerHP}});
}

// Steps stay in file order, which is the order they are bought in. An upgradeAmount is the whole
// rise over the base rating once that step is bought, not an addition to the step before: amounts
// 10 and 25 give +25 after two steps, not +35.
std::vector<Upgrade> Upgrades(const JsonValue& list, size_t minimum) {
    std::vector<Upgrade> out;
    for (const JsonValue& u : list.Items(minimum)) out.push_back({u["upgradeCost"].Int(0), u["upgradeAmount"].Float()});
    return out;
}

}  // namespace

ContentResult<LevelCardList> LoadLevelCards(const std::string& file) {
    return Load<LevelCardList>(file, [](const JsonValue& root) {
        LevelCardList cards;
        for (const JsonValue& c : root["cards"].Items()) {
            auto card = std::make_shared<LevelCard>();
            card->requiredWeaponNumber = c["requiredWeaponNumber"].Int(0);
            card->levelMainObjective = c["levelMainObjective"].Text();
            const auto objectives = c["objectives"].Items(3);
            // Items(3) sets the lower bound and this test catches a longer list, so the three
            // indexes below match the card's three stars one to one.
            if (objectives.size() != 3) c["objectives"].Expected("exactly three star objectives");
            card->oneStarObjective = Category(objectives[0]["category"]);
            card->oneStarObjectiveAmount = objectives[0]["amount"].Int(0);
            card->twoStarObjective = Category(objectives[1]["category"]);
            card->twoStarObjectiveAmount = objectives[1]["amount"].Int(0);
            card->threeStarObjective = Category(objectives[2]["category"]);
            card->threeStarObjectiveAmount = objectives[2]["amount"].Int(0);
            card->cashReward = c["cashReward"].Int(0, MaxCashReward);
            card->goldReward = c["goldReward"].Int(0, MaxGoldReward);
            card->userLevelReward = c["userLevelReward"].Int(0, MaxExperienceReward);
            cards.push_back(std::move(card));
        }
        return cards;
    });
}

ContentResult<ChapterList> LoadChapters(const std::string& file) {
    return Load<ChapterList>(file, [](const JsonValue& root) {
        ChapterList chapters;
        for (const JsonValue& c : root["chapters"].Items(1)) {
            auto chapter = std::make_shared<Chapter>();
            chapter->starsRequired = c["starsRequired"].Int(0);
            // EconomyManager recomputes this flag for chapter 0 at each refresh. For later
            // chapters its refresh keeps the value and counts it towards the unlocked chapters.
            chapter->chapterUnlocked = c["chapterUnlocked"].Bool();
            chapter->isComingSoon = c["isComingSoon"].Bool();
            chapters.push_back(std::move(chapter));
        }
        return chapters;
    });
}

ContentResult<std::vector<BowEconomy>> LoadBows(const std::string& file) {
    return Load<std::vector<BowEconomy>>(file, [](const JsonValue& root) {
        std::vector<BowEconomy> bows;
        for (const JsonValue& b : root["bows"].Items(1)) {
            BowEconomy bow;
            bow.WeaponName = b["WeaponName"].Text();
            bow.attack = b["attack"].Float();
            bow.speed = b["speed"].Float();
            bow.stability = b["stability"].Float();
            bow.convergent = b["convergent"].Float();
            // Shown on its bar as it stands, while the four ratings above are divided by 1000
            // first: an attack of 450 fills 0.45 of the bar.
            bow.power = b["power"].Float();
            bow.bowUnlockPrice = b["bowUnlockPrice"].Int(0);
            // A bow may have no steps at all; its upgrade button is then hidden.
            bow.upgrades = Upgrades(b["upgrades"], 0);
            bows.push_back(std::move(bow));
        }
        return bows;
    });
}

ContentResult<std::vector<ArrowEconomy>> LoadArrows(const std::string& file) {
    return Load<std::vector<ArrowEconomy>>(file, [](const JsonValue& root) {
        std::vector<ArrowEconomy> arrows;
        for (const JsonValue& a : root["arrows"].Items(1)) {
            ArrowEconomy arrow;
            arrow.WeaponName = a["WeaponName"].Text();
            arrow.WeaponDescriptionHeading = a["WeaponDescriptionHeading"].Text();
            arrow.WeaponDescription = a["WeaponDescription"].Text();
            arrow.attack = a["attack"].Float();
            arrow.critical = a["critical"].Float();
            arrow.arrowPrice = a["arrowPrice"].Int(0);
            arrow.upgrades = Upgrades(a["upgrades"], 1);  // the arrow panel always offers a step
            arrows.push_back(std::move(arrow));
        }
        return arrows;
    });
}

ContentResult<std::vector<Bonus>> LoadDailyBonuses(const std::string& file) {
    return Load<std::vector<Bonus>>(file, [](const JsonValue& root) {
        std::vector<Bonus> days;
        for (const JsonValue& d : root["days"].Items(1)) {
            Bonus day;
            day.bonusType = d["bonusType"].Choice<BonusType>({{"Cash", BonusType::Cash}, {"Gold", BonusType::Gold}});
            // The type has to be read first, because it selects the limit for the amount.
            day.bonusAmount = d["bonusAmount"].Int(0, day.bonusType == BonusType::Gold ? MaxGoldReward : MaxCashReward);
            days.push_back(day);
        }
        return days;
    });
}

namespace {

// Chapters with levels first, six cards each, then the coming-soon pages.
std::string CheckMode(const LevelCardList& cards, const ChapterList& chapters, size_t bows, const std::string& cardsFile,
                      const std::string& chaptersFile) {
    size_t real = 0;
    for (size_t c = 0; c < chapters.size(); ++c) {
        if (!chapters[c]->isComingSoon) {
            // real counts the chapters with levels so far and equals c until a coming-soon page
            // has gone by. With the order levels, coming soon, levels, c is 2 and real is 1 at the
            // last entry, which is refused.
            if (real != c)
                return chaptersFile + ": $.chapters[" + std::to_string(c) +
                       "]: expected a coming-soon chapter (chapters with levels come before the coming-soon pages)";
            ++real;
        }
    }
    // The menu finds a card's chapter as its index divided by six, so a missing or extra card
    // would shift the later ones onto wrong pages. Three chapters with levels need 18 cards.
    if (cards.size() != 6 * real)
        return cardsFile + ": $.cards: expected " + std::to_string(6 * real) + " cards, six for each of the " +
               std::to_string(real) + " chapters with levels in " + chaptersFile + " (found " + std::to_string(cards.size()) + ")";
    for (size_t i = 0; i < cards.size(); ++i)
        if (static_cast<size_t>(cards[i]->requiredWeaponNumber) >= bows)
            return cardsFile + ": $.cards[" + std::to_string(i) + "].requiredWeaponNumber: expected a bow number below " +
                   std::to_string(bows);
    return {};
}

}  // namespace

ContentResult<MenuContent> LoadMenuContent(const std::string& directory) {
    const std::string dir = directory.empty() || directory.back() == '/' ? directory : directory + "/";
    MenuContent content;
    std::string error;
    // Generic because the loaders return different types. Once an error is set, later results are
    // dropped, though their files are still read since the argument is evaluated before the call.
    auto take = [&error](auto result, auto& into) {
        if (!error.empty()) return;
        if (result)
            into = std::move(*result.value);
        else
            error = result.error;
    };
    const std::string cards0 = dir + "level_cards_mode0.json", cards1 = dir + "level_cards_mode1.json";
    const std::string chapters0 = dir + "chapters_mode0.json", chapters1 = dir + "chapters_mode1.json";
    take(LoadLevelCards(cards0), content.levelCards1);
    take(LoadLevelCards(cards1), content.levelCards2);
    take(LoadChapters(chapters0), content.chaptersList1);
    take(LoadChapters(chapters1), content.chaptersList2);
    take(LoadBows(dir + "bows.json"), content.bowEconomy);
    take(LoadArrows(dir + "arrows.json"), content.arrowEconomy);
    take(LoadDailyBonuses(dir + "daily_bonus.json"), content.dailyBonuses);
    // Runs only after every file loaded; otherwise a list left empty by a failed file would be
    // compared.
    if (error.empty()) error = CheckMode(content.levelCards1, content.chaptersList1, content.bowEconomy.size(), cards0, chapters0);
    if (error.empty()) error = CheckMode(content.levelCards2, content.chaptersList2, content.bowEconomy.size(), cards1, chapters1);
    if (!error.empty()) return {std::nullopt, error};
    return {std::move(content), {}};
}

}  // namespace quiver
