#include "app/level_start.h"

#include "progression/economy_content.h"
#include "progression/menu.h"
#include "store/constants.h"

namespace quiver::app {

std::string PrepareLevelStart(int mode, int level, const std::string& contentDir) {
    Constants::Mode = mode;
    Constants::SetCurrentLevelSelected(level);

    const std::string suffix = "_mode" + std::to_string(mode) + ".json";
    auto cards = LoadLevelCards(contentDir + "/level_cards" + suffix);
    auto chapters = LoadChapters(contentDir + "/chapters" + suffix);
    if (!cards) return cards.error;
    if (!chapters) return chapters.error;

    const LevelCardList& list = *cards.value;
    Menu::CopyLevelData(list, *chapters.value);
    // The menu stores the experience of the level it loads.
    if (level >= 0 && level < static_cast<int>(list.size()))
        Constants::SetLevelCardUserLevel(level, list[static_cast<size_t>(level)]->userLevelReward);
    return {};
}

}  // namespace quiver::app
