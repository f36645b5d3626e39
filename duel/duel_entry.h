#pragma once
// The duel's entry fee between the CONNECT press that takes it and the match start that spends
// it. Whenever no match follows (the connection fails, the player leaves the wait, the opponent
// leaves before the first turn) the fee goes back: once, stored at once, after the fee's own
// pending change has been applied, and shown with the menu's cash effect (on the spot in the menu,
// or when the menu is back when the duel scene gave it back). The store keeps a record of a fee
// taken from the stored cash until the match starts or the fee is back, so that a game stopped in
// between gives it back at its next start.
#include "platform/engine.h"

namespace quiver {

class DuelEntry : public engine::Component {
public:
    static constexpr int kFee = 2000;
    static inline engine::Ref<DuelEntry> instance;

    // The fee has just been taken: a record is kept until the match starts or the fee is back.
    static void FeeTaken();
    // The match has started: the fee is spent.
    static void MatchStarted();
    // Gives the fee back when it was taken for a match that has not started; true when it did.
    static bool Refund();
    // At the menu's start: gives back a fee that a game stopped before its match kept (once, the
    // record going in the same frame); true when it did.
    static bool RefundHeldFee();
    // A fee taken and neither spent nor given back.
    static bool pending() { return instance.get() != nullptr && !instance->settled_; }
    // How many fees have been given back since the game started (for the bot's report).
    static int refunds() { return refunds_; }

    void Update() override;

private:
    bool settled_ = false;
    bool effectOwed_ = false;
    static inline int refunds_ = 0;
};

}  // namespace quiver
