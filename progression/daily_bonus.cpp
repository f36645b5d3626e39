/*
 * Decides which day of the reward row to offer when the menu comes up, and pays the day that is
 * pressed. Check waits, dresses the buttons through PrepareButtons and picks a day from the stored
 * time and day number; Offer opens the dialog with that day's button alone enabled. GiveBonus
 * pays, then stores the time and day number that a later Check reads.
 */
#include "progression/daily_bonus.h"

#include <string>

#include "platform/engine/ui_null_safe.h"
#include "progression/economy_manager.h"
#include "progression/time_management.h"
#include "services/sound_manager.h"
#include "store/constants.h"

namespace quiver {

using namespace engine;

namespace {
GameObject* Child(GameObject* g, int index) { return g ? g->GetChild(index) : nullptr; }
template <class T>
T* Get(GameObject* g) {
    return g ? g->GetComponent<T>() : nullptr;
}
}  // namespace

void DailyBonus::OnEnable() { StartRoutine(Check()); }

Routine DailyBonus::Check() {
    for (;;) {
        co_await WaitForSeconds(1);
        PrepareButtons();
        if (Constants::GetDailyBonusDontShowAgain() != 1) co_return;
        const auto last = Constants::GetDailyBonusLastTime();
        if (!last) {
            Offer(0);
            co_return;
        }
        const TimeManagement* tm = TimeManagement::instance.get();
        const TimeSpan since = tm ? tm->bonusTimeDifference : DateTime::Now() - *last;
        // The cast drops the fraction, so a day means 24 full hours since the last payment: 0.9
        // gives 0 and offers nothing, 1.9 gives 1 and offers the stored day, 2.0 counts as missed.
        const auto days = static_cast<long long>(since.TotalDays());
        if (days == 1) {
            Offer(Constants::GetDailyBonusNumber());
            co_return;
        }
        if (days <= 0) co_return;
        // A day was missed: the row starts again, checked afresh.
        Constants::SetDailyBonusNumber(0);
        // With the time gone, the next pass takes the branch without a last time and ends the loop
        // on day 0, one more second later.
        PlayerPrefs::DeleteKey(Constants::DAILY_BONUS_LAST_TIME);
    }
}

void DailyBonus::PrepareButtons() {
    // Rounded down, so an odd row has its middle day in the second half: of 7 days, 0 to 2 take
    // the 01 pictures and 3 to 6 the 02 ones.
    const size_t half = dailyBonuses.size() / 2;
    for (size_t i = 0; i < dailyBonuses.size(); ++i) {
        Bonus& day = dailyBonuses[i];
        if (!day.bonusButton) continue;
        const bool gold = day.bonusType == BonusType::Gold;
        GameObject* glow = Child(day.bonusButton->gameObject(), 0);
        if (Image* image = Get<Image>(glow)) image->sprite = gold ? goldImageEffect : cashImageEffect;
        if (Image* picture = Get<Image>(Child(glow, 0)))
            picture->sprite = i < half ? (gold ? goldSprite01 : cashSprite01) : (gold ? goldSprite02 : cashSprite02);
        day.bonusAmountText = Get<Text>(Child(glow, 2));
        SetText(day.bonusAmountText, std::to_string(day.bonusAmount));
    }
}

void DailyBonus::Offer(int n) {
    // A stored day beyond the row (the row was shortened) starts it again.
    if (n < 0 || n >= static_cast<int>(dailyBonuses.size())) n = 0;
    currentBonus = n;
    Show(dailyBonusUIObject, true);
    for (size_t i = 0; i < dailyBonuses.size(); ++i) {
        Button* button = dailyBonuses[i].bonusButton;
        if (!button) continue;
        const bool offered = static_cast<int>(i) == n;
        button->interactable = offered;
        const Color tint = offered ? offeredDayColor : otherDayColor;
        for (Image* image : button->gameObject()->GetComponentsInChildren<Image>(true)) image->color = tint;
        if (Image* glow = Get<Image>(Child(button->gameObject(), 0))) glow->SetEnabled(offered);
    }
}

void DailyBonus::GiveBonus(int bonusID) {
    if (SoundManager* s = SoundManager::instance.get()) s->buttonClickSound();
    if (bonusID < 0 || bonusID >= static_cast<int>(dailyBonuses.size())) return;
    Bonus& day = dailyBonuses[static_cast<size_t>(bonusID)];
    // The manager stores the amount when its animation ends; without a manager the balance is
    // written at once.
    if (EconomyManager* econ = EconomyManager::instance.get()) {
        if (day.bonusType == BonusType::Gold)
            econ->AddCoinsAnimation(day.bonusAmount);
        else
            econ->AddCashAnimation(day.bonusAmount);
    } else if (day.bonusType == BonusType::Gold) {
        Constants::SetGold(Constants::SaturatingAdd(Constants::GetGold(), day.bonusAmount));
    } else {
        Constants::SetCoins(Constants::SaturatingAdd(Constants::GetCoins(), day.bonusAmount));
    }
    if (day.bonusButton) day.bonusButton->interactable = false;
    Constants::SetDailyBonusDontShowAgain(0);
    Constants::SetDailyBonusLastTime(DateTime::Now());
    // Of 7 days, paying day 5 stores 6; paying day 6 deletes the time written just above, so the
    // row has no last time to count from.
    if (bonusID + 1 < static_cast<int>(dailyBonuses.size()))
        Constants::SetDailyBonusNumber(bonusID + 1);
    else
        PlayerPrefs::DeleteKey(Constants::DAILY_BONUS_LAST_TIME);  // the row starts over
    Show(dailyBonusUIObject, false);
}

}  // namespace quiver
