/*
 * Loads a mode's cards and chapters, checks the cards against the level files and only then writes
 * to the store, so a returned error means the store was left as it was.
 */
#include "scenes/level_cards.h"

#include "progression/economy_content.h"
#include "progression/menu.h"
#include "store/constants.h"

namespace quiver {

std::string CopyLevelCards(int mode, int level, const std::string& contentDir, const content::LevelSet& levels) {
    const std::string suffix = "_mode" + std::to_string(mode) + ".json";
    const std::string cardsFile = contentDir + "/level_cards" + suffix;
    auto cards = LoadLevelCards(cardsFile);
    auto chapters = LoadChapters(contentDir + "/chapters" + suffix);
    if (!cards) return cards.error;
    if (!chapters) return chapters.error;
    if (std::string e = content::MatchCardsToLevels(levels, mode, cards.value->size(), cardsFile); !e.empty()) return e;

    const LevelCardList& list = *cards.value;
    Menu::CopyLevelData(list, *chapters.value);
    // A level outside the list, such as -1 or 20 with 20 cards, skips this step without an error.
    if (level >= 0 && level < static_cast<int>(list.size()))
        Constants::SetLevelCardUserLevel(level, list[static_cast<size_t>(level)]->userLevelReward);
    return {};
}

}  // namespace quiver
