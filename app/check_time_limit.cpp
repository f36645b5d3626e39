/*
 * Starts from a fixed ceiling and lets each time objective, then the countdown, lower it, so the
 * result is the smallest limit together with the words that explain it.
 */
#include "app/check_time_limit.h"

#include "progression/objective_wording.h"

namespace quiver::app {

namespace {
constexpr double kLongestTimeObjective = 180;  // the cards ask at most 170 s
constexpr double kBeforeTheCountdown = 20;     // the loading panel and the objective dialog
}  // namespace

CheckTimeLimit LevelsOwnTime(const std::vector<StarObjective>& objectives, std::optional<double> countdownSeconds) {
    CheckTimeLimit limit{kLongestTimeObjective, "after " + std::to_string(static_cast<int>(kLongestTimeObjective)) +
                                                    " s, the longest a time objective allows"};
    for (const StarObjective& o : objectives)
        if (o.category == static_cast<int>(ObjectiveCategory::Time) && o.amount < limit.seconds)
            limit = {static_cast<double>(o.amount), "within the " + std::to_string(o.amount) + " s its time objective allows"};
    // With a 90 s objective and a 60 s countdown, 60 + 20 = 80 is below 90, so the limit becomes
    // 80 s while the text names the 60 s. On a tie the earlier limit stays.
    if (countdownSeconds && *countdownSeconds + kBeforeTheCountdown < limit.seconds)
        limit = {*countdownSeconds + kBeforeTheCountdown,
                 "within its " + std::to_string(static_cast<int>(*countdownSeconds)) + " s countdown"};
    return limit;
}

}  // namespace quiver::app
