#include "duel/duel_entry.h"

#include "progression/economy_manager.h"
#include "progression/menu.h"
#include "store/constants.h"

namespace quiver {

using namespace engine;

void DuelEntry::FeeTaken() {
    if (DuelEntry* open = instance.get(); open && !open->settled_) return;  // one fee at a time
    GameObject* g = GameObject::Create("Duel Entry Fee");
    Object::DontDestroyOnLoad(g);
    instance = g->AddComponent<DuelEntry>();
    // The record goes into the store with the fee itself, which waits for its cash effect.
    if (EconomyManager* econ = EconomyManager::instance.get())
        econ->WhenStored([] { PlayerPrefs::SetInt(Constants::DUEL_FEE_HELD, 1); });
}

void DuelEntry::MatchStarted() {
    DuelEntry* e = instance.get();
    if (!e || e->settled_) return;
    e->settled_ = true;
    PlayerPrefs::DeleteKey(Constants::DUEL_FEE_HELD);
    Object::Destroy(e->gameObject());
    instance = nullptr;
}

bool DuelEntry::Refund() {
    DuelEntry* e = instance.get();
    if (!e || e->settled_) return false;
    e->settled_ = true;
    ++refunds_;
    EconomyManager* econ = EconomyManager::instance.get();
    // The fee's own change may still be waiting for its effect: it counts first.
    if (econ) econ->ApplyPendingChanges();
    Constants::SetCoins(Constants::SaturatingAdd(Constants::GetCoins(), kFee));
    PlayerPrefs::DeleteKey(Constants::DUEL_FEE_HELD);
    if (econ) {
        econ->ShowCashAdded(kFee);
        Object::Destroy(e->gameObject());
        instance = nullptr;
    } else {
        e->effectOwed_ = true;  // shown once the menu is back
    }
    return true;
}

bool DuelEntry::RefundHeldFee() {
    if (pending() || PlayerPrefs::GetInt(Constants::DUEL_FEE_HELD) != 1) return false;
    ++refunds_;
    Constants::SetCoins(Constants::SaturatingAdd(Constants::GetCoins(), kFee));
    PlayerPrefs::DeleteKey(Constants::DUEL_FEE_HELD);
    Debug::Log("duel: the entry fee of a duel that never started comes back");
    // Shown with the cash effect once the menu is up.
    GameObject* g = GameObject::Create("Duel Entry Fee");
    Object::DontDestroyOnLoad(g);
    auto* e = g->AddComponent<DuelEntry>();
    e->settled_ = true;
    e->effectOwed_ = true;
    return true;
}

void DuelEntry::Update() {
    if (!effectOwed_) return;
    EconomyManager* econ = EconomyManager::instance.get();
    if (!econ || !Menu::instance) return;
    effectOwed_ = false;
    econ->ShowCashAdded(kFee);
    Object::Destroy(gameObject());
    if (instance.get() == this) instance = nullptr;
}

}  // namespace quiver
