/*
 * Puts the choice of level into the shared Constants state and copies the matching cards, reading
 * the same card file that supplies the level count.
 */
#include "app/level_start.h"

#include "progression/economy_content.h"
#include "scenes/level_cards.h"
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

    // Mode and level are already stored by now, so they stay set when the copy fails; only the bow
    // is left as it was.
    if (std::string e = CopyLevelCards(mode, level, contentDir, content::LoadLevelDirectory(contentDir + "/levels")); !e.empty())
        return e;
    // Only mode 0 changes the weapon. An unreadable file or an index beyond the cards leaves the
    // current one equipped, without an error.
    if (requiredBow && mode == 0)
        if (auto cards = LoadLevelCards(CardFile(mode, contentDir)); cards && level >= 0 && level < static_cast<int>(cards.value->size()))
            Constants::SetCurrentWeapon((*cards.value)[static_cast<size_t>(level)]->requiredWeaponNumber);
    return {};
}

}  // namespace quiver::app
