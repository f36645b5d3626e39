#pragma once
// The controller of each duel player object. On the client that owns it: builds the HUD, keeps the
// player's shared properties, polls the room once a second to hand the turn over, counts shots,
// scores hits, decides sets, shows and pays the match result, runs the rematch and leaves the room.
// On the other client the copy only receives the remote calls sent through it; those act on this
// client's own player ("own" below is always the local player).
#include <functional>

#include "platform/engine.h"
#include "platform/net.h"

namespace quiver {

class BowController;
class PlayerUI;

class PlayerManager : public engine::Component {
public:
    int playerScore = 0;
    bool isTurn = false;  // the opponent's "Active" is 0
    engine::Template HUD;  // the player HUD made for the local player (empty name: none)
    static inline engine::Ref<PlayerManager> localPlayerInstance;
    engine::Event<bool> OnStartLocalPlayer;
    PlayerUI* UI = nullptr;
    BowController* bow = nullptr;
    bool once = false;  // the match reward has been paid; never cleared
    int payout = 0;     // what this match paid (a rematch pays nothing)
    engine::Vector3 seconrCamOffset{0, 1.6f, -3.5f};

    // A hit's points: 1 to 5, each equally likely. Tests and the bot's scripted runs replace it.
    static inline std::function<int()> scoreRoll;

    // Called by the bow at the release.
    void Shoot();
    // The arrow-hit notice; only the local player's manager acts on it.
    void OnArrowHit(const std::string& name);

    // Remote calls.
    void ArrowRelease(const std::string& id);
    void ArrowReset(const std::string& s);
    void ResetArrows();
    void ResetAllValues(const std::string& val);

    void RematchBtn();
    void LeaveRoom();

    // The local player's start has written its table: the match may start.
    bool tableWritten() const { return tableWritten_; }
    bool IsMine() const;
    // The owner's name as the room knows it.
    std::string OwnerName() const;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void UpdatePlayerData();
    void SetTurnLine(const std::string& text);
    void AlterTurn();
    void PlaceWatchCamera(const net::Player& opponent);
    engine::Routine Polling();
    engine::Routine ResetPlayer();
    engine::Routine DisplayResult(int local, int remote, int generation);
    static int RollScore();

    net::NetworkView* view_ = nullptr;
    int hitSubscription_ = 0;
    bool tableWritten_ = false;
    bool rematchSent_ = false;
    int matchGeneration_ = 0;  // bumped by every rematch: result routines of the last match end
};

}  // namespace quiver
