#pragma once
// The menu's economy: level selection by chapter pages (cards, stars, locks, the side bar of the
// selected card), the armory (bows and arrow types bought, upgraded and equipped with cash), the
// header counters with their animated cash and gold changes, and the power dialog's purchases.
// One per menu scene, reachable as `instance` while the menu is loaded.
#include <functional>
#include <vector>

#include "platform/engine.h"
#include "progression/economy_ui.h"
#include "progression/level_card.h"
#include "progression/weapon_economy.h"

namespace quiver {

class EconomyManager : public engine::Component {
public:
    static inline engine::Ref<EconomyManager> instance;

    PlayerData playerData;
    std::vector<BowEconomy> bowEconomy;      // bow-number order
    std::vector<ArrowEconomy> arrowEconomy;  // arrow-number order
    LevelCardList levelCards;                // working list: the current mode's cards
    ChapterList chaptersList;                // working list: the current mode's chapters
    LevelCardList levelCards1, levelCards2;  // mode 0, mode 1
    ChapterList chaptersList1, chaptersList2;
    EconomyUI economyUI;

    int currentBow = 0, currentArrow = 0, nextUpgrade = 0;
    int currentCash = 0, currentGoldCoins = 0;
    int currentChapter = 0;
    int currentLevel = 0;
    int unlockedLevels = 1;
    int unlockedChapters = 0;
    int currentEquippedBow = 0;
    engine::GameObject* NoRewardedPanel = nullptr;

    void OnEnable() override;   // economy start
    void OnDisable() override;  // currency changes still waiting take effect at once

    // Level selection.
    void OpenLevelSelectionScene();
    void RefreshLevelCardData();
    void NextChapter();
    void PreviousChapter();
    void ChangeLevelCard(int cardID);
    void LevelSideBarDataRefresher();
    void UpdateChapterData(int index);

    // Armory.
    void EnableBow();
    void EnableArrow();
    void NextBow();
    void PreviousBow();
    void ChangeBow(int bowID);
    void ChangeArrow(int arrowID);
    void BuyBow();
    void BuyArrow();
    void BuyBowUpgrade();
    void BuyArrowUpgrade();
    void SetCurrentBow();  // equip
    void bowUIManager();
    void arrowUIManager();

    // Counters and power.
    void DataRefreshManager();
    void AddCashAnimation(int cashAmount);
    void AddCoinsAnimation(int coinsAmount);
    // Every cash and gold change still waiting for its effect takes effect now (the effects play on).
    void ApplyPendingChanges();
    // Runs `stored` in the same frame as the newest pending currency change reaches the store
    // (at once when none is pending), so that a record kept beside it commits with it.
    void WhenStored(std::function<void()> stored);
    // Cash already stored shown as added: the counter and the cash effect.
    void ShowCashAdded(int cashAmount);
    void WatchVideoToGetUserPower();
    void GetUserPowerWithCoins();  // 5 gold, 1 bar
    void GetUserPowerFull();       // 32 gold, 8 bars
    void RewardedVideoComplete();
    void NoRewardedPanelActive();

    // Cash and gold changes whose effect has not ended yet.
    int pendingCurrencyChanges() const { return static_cast<int>(pending_.size()); }

private:
    struct PendingChange {
        int id;
        bool gold;
        int amount;
        std::function<void()> stored;  // run right after it is applied
    };
    void WorkingLists();
    void CardRefresh(int i);
    void WeaponStateLoad();
    void ChapterButtonsVisibility();
    void StartChange(PendingChange change, double waitSeconds);
    void ApplyChange(const PendingChange& change);
    void BuyPowerWithGold(int price, int bars);
    void Shine();
    engine::Routine CurrencyChange(PendingChange change, double waitSeconds);
    engine::Routine ShineRoutine();

    std::vector<PendingChange> pending_;
    int nextChangeId_ = 0;
    engine::RoutineId shineRoutine_ = 0;
};

}  // namespace quiver
