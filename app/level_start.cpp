#include "app/level_start.h"

#include "progression/economy_content.h"
#include "progression/menu.h"
#include "scenes/level_content.h"
#include "store/constants.h"

namespace quiver::app {

namespace {
std::string CardFile(int mode, const std::string& contentDir) {
    return contentDir + "/level_cards_mode" + std::to_string(mode) + ".json";
}
}  // namespace

std::optional<int> LevelCount(int mode, const std::string& contentDir, std::string& error) {
    auto cards = LoadLevelCards(CardFile(mode, contentDir));
    if (!cards) {
        error = cards.error;
        return std::nullopt;
    }
    return static_cast<int>(cards.value->size());
}

std::string PrepareLevelStart(int mode, int level, const std::string& contentDir, bool requiredBow) {
    Constants::Mode = mode;
    Constants::SetCurrentLevelSelected(level);

    const std::string suffix = "_mode" + std::to_string(mode) + ".json";
    const std::string cardsFile = CardFile(mode, contentDir);
    auto cards = LoadLevelCards(cardsFile);
    auto chapters = LoadChapters(contentDir + "/chapters" + suffix);
    if (!cards) return cards.error;
    if (!chapters) return chapters.error;
    const auto levels = content::LoadLevelDirectory(contentDir + "/levels");
    if (std::string e = content::MatchCardsToLevels(levels, mode, cards.value->size(), cardsFile); !e.empty()) return e;

    const LevelCardList& list = *cards.value;
    Menu::CopyLevelData(list, *chapters.value);
    // The menu stores the experience of the level it loads.
    if (level >= 0 && level < static_cast<int>(list.size()))
        Constants::SetLevelCardUserLevel(level, list[static_cast<size_t>(level)]->userLevelReward);
    if (requiredBow && mode == 0 && level >= 0 && level < static_cast<int>(list.size()))
        Constants::SetCurrentWeapon(list[static_cast<size_t>(level)]->requiredWeaponNumber);
    return {};
}

}  // namespace quiver::app
