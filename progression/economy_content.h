#pragma once
// The menu's content: level cards and chapters of both modes, bows, arrow types and the daily bonus
// row, read from the content directory and checked field by field and as a whole (six cards per
// chapter with levels, coming-soon chapters after the real ones, required bows that exist). Each
// mode has as many chapters as its levels fill.
//
// Files: level_cards_mode0.json, level_cards_mode1.json, chapters_mode0.json, chapters_mode1.json,
// bows.json, arrows.json, daily_bonus.json.
#include <optional>
#include <string>
#include <vector>

#include "progression/daily_bonus.h"
#include "progression/level_card.h"
#include "progression/weapon_economy.h"

namespace quiver {

// A loaded file or the first thing wrong with it: "file: JSON path: what was expected".
template <class T>
struct ContentResult {
    std::optional<T> value;
    std::string error;  // empty when value holds the content
    explicit operator bool() const { return value.has_value(); }
};

struct MenuContent {
    LevelCardList levelCards1, levelCards2;  // mode 0, mode 1
    ChapterList chaptersList1, chaptersList2;
    std::vector<BowEconomy> bowEconomy;
    std::vector<ArrowEconomy> arrowEconomy;
    std::vector<Bonus> dailyBonuses;
};

ContentResult<LevelCardList> LoadLevelCards(const std::string& file);
ContentResult<ChapterList> LoadChapters(const std::string& file);
ContentResult<std::vector<BowEconomy>> LoadBows(const std::string& file);
ContentResult<std::vector<ArrowEconomy>> LoadArrows(const std::string& file);
ContentResult<std::vector<Bonus>> LoadDailyBonuses(const std::string& file);

// Everything above from `directory`, with the checks across files.
ContentResult<MenuContent> LoadMenuContent(const std::string& directory);

}  // namespace quiver
