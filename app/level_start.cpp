#include "app/level_start.h"

#include "progression/economy_content.h"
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
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
        const LevelCard& card = *list[static_cast<size_t>(i)];
        const int amounts[3] = {card.oneStarObjectiveAmount, card.twoStarObjectiveAmount, card.threeStarObjectiveAmount};
        const ObjectiveCategory types[3] = {card.oneStarObjective, card.twoStarObjective, card.threeStarObjective};
        for (int n = 0; n < 3; ++n) {
            Constants::SetLevelCardObjectiveNumberAmount(i, n, amounts[n]);
            Constants::SetLevelObjectiveNumberType(i, n, static_cast<int>(types[n]));
        }
        Constants::SetLevelCardRewardCash(i, card.cashReward);
        Constants::SetLevelCardRewardGold(i, card.goldReward);
        Constants::SetLevelObjectiveMain(i, card.levelMainObjective);
        // The menu stores the experience of the level it loads.
        if (i == level) Constants::SetLevelCardUserLevel(i, card.userLevelReward);
    }
    const ChapterList& c = *chapters.value;
    for (int i = 0; i < static_cast<int>(c.size()); ++i) Constants::SetChapterRequiredStars(i, c[static_cast<size_t>(i)]->starsRequired);
    Constants::SetTotalLevels(static_cast<int>(list.size()));
    Constants::SetTotalChapters(static_cast<int>(c.size()) - 1);
    return {};
}

}  // namespace quiver::app
