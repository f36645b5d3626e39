#pragma once
// The daily bonus: a row of day rewards in a dialog of the menu. Coming back on the next day offers
// the next day; missing a day starts the row again at day 0; after the last day the row starts
// over. Only the offered day's button can be pressed; it pays its cash or gold through the
// animated counters. The offer is decided once per menu load, 1 s after the menu starts, from the
// day difference the timekeeper computed at the app's start or last resume.
#include <memory>
#include <vector>

#include "platform/engine.h"

namespace quiver {

enum class BonusType { Cash = 0, Gold = 1 };

struct Bonus {
    BonusType bonusType = BonusType::Cash;
    int bonusAmount = 0;
    engine::Text* bonusAmountText = nullptr;  // found under the button
    // Children relied on: 0 the glow image; under it, 0 the reward picture and 2 the amount text.
    engine::Button* bonusButton = nullptr;
};

class DailyBonus : public engine::Component {
public:
    using SpriteRef = std::shared_ptr<const engine::Sprite>;

    engine::GameObject* dailyBonusUIObject = nullptr;
    SpriteRef cashImageEffect, goldImageEffect;  // glow behind a cash or gold day
    // Reward pictures: 01 for the first half of the days, 02 for the second half.
    SpriteRef cashSprite01, cashSprite02, goldSprite01, goldSprite02;
    std::vector<Bonus> dailyBonuses;  // day order
    int currentBonus = 0;             // the day offered
    // The colours of the offered day and of the others, set on every image of a day's button.
    engine::Color offeredDayColor{1, 1, 1, 1};
    engine::Color otherDayColor{0, 0, 0, 0.67f};

    void OnEnable() override;
    void GiveBonus(int bonusID);

private:
    engine::Routine Check();
    void PrepareButtons();
    void Offer(int n);
};

}  // namespace quiver
