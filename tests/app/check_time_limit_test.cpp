// The level check's give-up time: the level's own time, so a level the bot cannot win fails fast.
#include <gtest/gtest.h>

#include "app/check_time_limit.h"

using quiver::app::LevelsOwnTime;
using quiver::app::StarObjective;

namespace {

constexpr int kClear = 0, kAccuracy = 1, kTime = 3, kHealth = 4;

TEST(CheckTimeLimit, IsTheLevelsTimeObjectiveElseItsCountdownElseTheLongestTimeObjective) {
    struct Case {
        std::vector<StarObjective> objectives;
        std::optional<double> countdown;
        double seconds;
        const char* why;
    } cases[] = {
        {{{kClear, 0}, {kAccuracy, 60}, {kTime, 90}}, std::nullopt, 90, "within the 90 s its time objective allows"},
        {{{kClear, 0}, {kHealth, 60}, {kAccuracy, 75}}, 150.0, 170, "within its 150 s countdown"},
        // Whichever ends first: a countdown shorter than the objective, an objective inside the countdown.
        {{{kClear, 0}, {kTime, 170}, {kAccuracy, 75}}, 100.0, 120, "within its 100 s countdown"},
        {{{kClear, 0}, {kTime, 100}, {kAccuracy, 75}}, 150.0, 100, "within the 100 s its time objective allows"},
        {{{kClear, 0}, {kHealth, 50}, {kAccuracy, 75}}, std::nullopt, 180, "after 180 s, the longest a time objective allows"},
        // The amount of another category is no time.
        {{{kClear, 0}, {kAccuracy, 30}, {kHealth, 20}}, std::nullopt, 180, "after 180 s, the longest a time objective allows"},
    };
    for (const Case& c : cases) {
        const auto limit = LevelsOwnTime(c.objectives, c.countdown);
        EXPECT_DOUBLE_EQ(limit.seconds, c.seconds) << c.why;
        EXPECT_EQ(limit.why, c.why);
    }
}

}  // namespace
