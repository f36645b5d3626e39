/*
 * Plays one client's side of the duel through the player object it owns. Polling reads both
 * players' properties once a second, refreshes the HUD and decides whose turn it is. A shot runs
 * from Shoot to ArrowRelease on every client, then to OnArrowHit on the shooter's, and two seconds
 * later to ArrowReset and ResetArrows on every client. Remote calls run on each client's copy of
 * the sender's object, so `this` need not be the local player there. Scores and turns are shared
 * through player properties, shot and set counts through room properties.
 */
#include "duel/player_manager.h"

#include <algorithm>

#include "duel/arrow.h"
#include "duel/bow_controller.h"
#include "duel/bullet_time_camera.h"
#include "duel/duel_protocol.h"
#include "duel/game_manager.h"
#include "duel/player_name_input.h"
#include "duel/player_ui.h"
#include "platform/engine/ui_null_safe.h"
#include "services/cs_utility.h"
#include "store/constants.h"

namespace quiver {

using namespace engine;
using namespace duel;
using net::Network;

namespace {

void LogEvent(std::string_view name) {
    if (CSUtility* hub = CSUtility::Instance()) hub->logSimpleEvent(name);
}
// Serves both shots and sets won: four shots a set leave two to each player, and a match ends when
// "Sets" reaches 2.
std::string Shots(int n) { return std::to_string(n) + "/2"; }

// The other player of a two-player room, as seen from the local one.
net::Player* Opponent() {
    net::Player* me = Network::LocalPlayer();
    // The next player can be the local one itself, which counts as having no opponent.
    net::Player* other = me ? me->GetNext() : nullptr;
    return other != me ? other : nullptr;
}

// A missing "Active" counts as a running turn: it never hands the turn to anyone.
int ActiveOf(const net::Player& p) { return p.CustomProperties().GetInt(kActive, 1); }
}  // namespace

// The clamp also holds a supplied roll to 1 to 5. The lower bound matters beyond the score:
// DisplayResult takes a score of 0 as the sign that a set has been reset.
int PlayerManager::RollScore() {
    const int points = scoreRoll ? scoreRoll() : Random::Range(1, 6);
    return std::clamp(points, 1, 5);
}

bool PlayerManager::IsMine() const { return view_ && view_->IsMine(); }

std::string PlayerManager::OwnerName() const {
    const net::Player* owner = view_ ? view_->Owner() : nullptr;
    return owner ? owner->NickName() : std::string();
}

// ---- creation -----------------------------------------------------------------------------------

void PlayerManager::Awake() {
    view_ = net::NetworkView::Get(gameObject());
    if (view_) {
        // The handlers are registered on both copies of a player object, since the owner's calls
        // are sent to all clients.
        view_->RegisterRpc(kArrowRelease, [this](const net::Values& a) { ArrowRelease(a.empty() ? "" : a[0].AsString()); });
        view_->RegisterRpc(kArrowReset, [this](const net::Values& a) { ArrowReset(a.empty() ? "" : a[0].AsString()); });
        view_->RegisterRpc(kResetArrows, [this](const net::Values&) { ResetArrows(); });
        view_->RegisterRpc(kResetAllValues, [this](const net::Values& a) { ResetAllValues(a.empty() ? "" : a[0].AsString()); });
    }
    if (IsMine()) {
        OnStartLocalPlayer.Invoke(true);
        localPlayerInstance = this;
        bow = GetComponent<BowController>();
    } else if (auto* other = GetComponent<BowController>()) {
        // The opponent's copy shows its archer; its cameras are the opponent's own.
        for (GameObject* cam : other->playerCams) Show(cam, false);
    }
    // The object outlives a scene load, so GameManager::Start checks localPlayerInstance before it
    // creates another.
    Object::DontDestroyOnLoad(gameObject());
}

void PlayerManager::OnEnable() {
    hitSubscription_ = Arrow::Subscribe([this](const std::string& name) { OnArrowHit(name); });
}

void PlayerManager::OnDisable() {
    // The listener captures this, so it has to be removed before the object can go away.
    Arrow::Unsubscribe(hitSubscription_);
    hitSubscription_ = 0;
    if (IsMine()) OnStartLocalPlayer.Invoke(false);
}

void PlayerManager::Start() {
    if (!IsMine()) return;
    LogEvent("Multiplayer Waiting");
    if (!HUD.build) {
        Debug::LogWarning("PlayerManager: no HUD template; this player gets no HUD and cannot take turns");
        return;
    }
    GameObject* canvas = GameObject::Find("Canvas");
    GameObject* hud = Instantiate(HUD, canvas);
    UI = hud->GetComponent<PlayerUI>();
    if (UI) UI->SetTarget(this);
    if (net::Player* me = Network::LocalPlayer()) {
        me->SetCustomProperties({{kScore, 0}, {kActive, 0}, {kPos, transform().position()}, {kRoundWins, 0},
                                 {kRematch, false}, {kPlayerTurns, 0}});
        playerScore = me->CustomProperties().GetInt(kScore);
        // GameManager::Update holds the turn event back until this is set; otherwise the "Active"
        // 0 written above could land on top of the master's 1 and take the first turn away.
        tableWritten_ = true;
    }
    if (bow) bow->EndTurn();
    StartRoutine(Polling());
    if (UI && UI->remathBtn) UI->remathBtn->onClick.AddListener([this] { RematchBtn(); });
}

void PlayerManager::Update() {
    if (!IsMine()) return;
    if (GameManager* gm = GameManager::Instance.get()) SetText(gm->pingText, std::to_string(Network::GetPing()));
}

// The interval sets how quickly the duel reacts: a turn handed over by the opponent is noticed up
// to about a second later.
Routine PlayerManager::Polling() {
    for (;;) {
        co_await WaitForSeconds(1);
        UpdatePlayerData();
    }
}

// ---- the per-second update ----------------------------------------------------------------------

// The turn line's backdrop goes with its text, and the line stays away while the result panel is
// up, so no strip or stale turn shows over it.
void PlayerManager::SetTurnLine(const std::string& text) {
    // UI is used unchecked here, so callers must have tested it first.
    SetText(UI->activePlayerText, text);
    Show(UI->turnPanel, !text.empty() && !Showing(UI->endGamePanel));
}

void PlayerManager::UpdatePlayerData() {
    if (!UI) return;
    net::Room* room = Network::CurrentRoom();
    net::Player* me = Network::LocalPlayer();
    net::Player* opponent = Opponent();
    if (!room || !me || !opponent || room->PlayerCount() != 2) {
        SetTurnLine("WAITING ...");
        SetText(UI->EnemtScoreText, "waiting");
        Show(UI->waitingUI, true);
        return;
    }
    if (UI->waitingUI && UI->waitingUI->activeSelf()) Show(UI->waitingUI, false);

    const net::Table& mine = me->CustomProperties();
    const net::Table& theirs = opponent->CustomProperties();
    GameManager* gm = GameManager::Instance.get();
    // Turns begin once the opponent's turn event has arrived, when the first turn has been given.
    const bool started = gm && gm->matchStarted;
    // The turn is read from the opponent's "Active", not from the local one: 0 there means this
    // client plays, while 1 or a missing value means it waits.
    const int opponentActive = ActiveOf(*opponent);
    // Both tables begin with "Active" at 0, so without the started test each client would see the
    // other idle and both would claim the first turn.
    isTurn = started && opponentActive == 0;
    if (opponentActive != 0) {
        SetTurnLine(PlayerNameInput::Shown(opponent->NickName()) + "'s Turn");
    } else if (isTurn) {
        PlaceWatchCamera(*opponent);
        // This branch runs at each poll of the turn, not just the first; the 1 keeps the
        // opponent's client waiting.
        me->SetCustomProperties({{kActive, 1}});
        if (bow) bow->StartTurn();
        SetTurnLine("Your Turn");
    }

    SetText(UI->EnemtScoreText, std::to_string(theirs.GetInt(kScore)));
    SetText(UI->enemyNameText, PlayerNameInput::Shown(opponent->NickName()));
    SetText(UI->enemyShots, Shots(theirs.GetInt(kPlayerTurns)));
    SetText(UI->playerShots, Shots(mine.GetInt(kPlayerTurns)));
    SetText(UI->PlayerRoundsText, Shots(mine.GetInt(kRoundWins)));
    SetText(UI->EnemtRoundText, Shots(theirs.GetInt(kRoundWins)));
    SetText(UI->PlayerScoreText, std::to_string(mine.GetInt(kScore)));

    // The condition holds at each poll until "Sets" is cleared, so several DisplayResult routines
    // may be waiting at once. They fill in the same panel, and once keeps the payment to a single
    // one.
    if (room->CustomProperties().GetInt(kSets) > 1) {
        StartRoutine(DisplayResult(me->ActorNumber(), opponent->ActorNumber(), matchGeneration_));
        if (bow) bow->isActive = false;
    }

    // Both asked for a rematch. The master alone starts it and gives its first turn, so the two
    // clients never write each other's "Active" at the same time; the other client completes its
    // part when the reset reaches it.
    if (mine.GetBool(kRematch) && theirs.GetBool(kRematch) && Network::IsMasterClient() && !rematchSent_) {
        // The flag must go up before the call, because ResetAllValues lowers it: raised
        // afterwards, it could stay up and block the next rematch. Meanwhile it stops a later poll
        // from sending a second reset while the old "Rematch" values are still visible.
        rematchSent_ = true;
        if (view_) view_->RPC(kResetAllValues, net::RpcTarget::All, {"Empty"});
        Show(UI->endGamePanel, false);
        if (bow) bow->isActive = true;
        AlterTurn();
        if (gm) gm->globalSets = gm->globalTurns = 0;
    }
}

// Hands the turn over by writing both sides, own 0 and opponent 1. The opponent's next poll reads
// the 0 and starts its turn, while the local one reads the 1 and waits. Without an opponent
// nothing is written.
void PlayerManager::AlterTurn() {
    net::Player* me = Network::LocalPlayer();
    net::Player* opponent = Opponent();
    if (!me || !opponent) return;
    me->SetCustomProperties({{kActive, 0}});
    opponent->SetCustomProperties({{kActive, 1}});
    PlaceWatchCamera(*opponent);
}

void PlayerManager::PlaceWatchCamera(const net::Player& opponent) {
    GameObject* watch = bow ? bow->playerCams[1] : nullptr;
    if (!watch) return;
    // The place comes from the opponent's "Pos" property, written at its start and at a rematch,
    // and not from its object in the scene.
    watch->transform().SetPosition(opponent.CustomProperties().GetVector3(kPos) + seconrCamOffset);
}

// ---- a shot ---------------------------------------------------------------------------------------

void PlayerManager::Shoot() {
    GameManager* gm = GameManager::Instance.get();
    const Transform* from = bow && bow->playerCam ? &bow->playerCam->transform() : &transform();
    GameObject* arrow = Network::Instantiate(bow ? bow->arrowTemplate : std::string(kArrowTemplate), from->position(), from->rotation());
    if (gm) {
        // The count is raised before ArrowRelease is sent, because that handler reads it to
        // recognise the last shot: 3 leaves the set running, 4 adds one to "Sets".
        const int turns = gm->GetTurns() + 1;
        gm->globalTurns = turns;
        gm->SetTurns(turns);
    }
    // The name is how the receiving clients find their own copy of this arrow, as a pointer means
    // nothing on another machine.
    if (arrow && view_) view_->RPC(kArrowRelease, net::RpcTarget::All, {arrow->name});
}

void PlayerManager::ArrowRelease(const std::string& id) {
    if (GameObject* arrow = id.empty() ? nullptr : GameObject::Find(id)) {
        if (BulletTimeCamera* cam = BulletTimeCamera::Instance()) cam->OnArrowRelease(&arrow->transform());
        // The next shot's lookup finds only the next arrow.
        arrow->name.clear();
    }
    GameManager* gm = GameManager::Instance.get();
    if (!gm) return;
    SetText(gm->turnText, std::to_string(gm->GetTurns()));
    if (gm->GetTurns() >= kShotsPerSet) {
        gm->SetMatchSets(gm->GetMatchSets() + 1);
        gm->GetMatchSets();
    }
    SetText(gm->matchSetText, std::to_string(gm->GetMatchSets()));
}

void PlayerManager::OnArrowHit(const std::string& /*name*/) {
    // Both player objects on a client hear a hit, so without this test the opponent's copy would
    // roll a score for the same arrow.
    if (localPlayerInstance.get() != this) return;
    net::Player* me = Network::LocalPlayer();
    if (!me) return;
    GameManager* gm = GameManager::Instance.get();
    playerScore = me->CustomProperties().GetInt(kScore) + RollScore();
    // The room counts both players' shots, which alternate, so half of it rounded up is this
    // player's own number: counts 1 and 2 give 1, counts 3 and 4 give 2.
    const int shots = ((gm ? gm->globalTurns : 0) + 1) / 2;
    me->SetCustomProperties({{kScore, playerScore}, {kPlayerTurns, shots}});
    AlterTurn();
    StartRoutine(ResetPlayer());
}

Routine PlayerManager::ResetPlayer() {
    // The wait is longer than the polling interval, so isTurn has been worked out again from the
    // handed-over turn before the bow becomes active.
    co_await WaitForSeconds(2);
    if (bow) {
        bow->EndTurn();
        bow->isActive = true;
    }
    if (view_) {
        // Until this call arrives, the opponent's bow stays idle because
        // BulletTimeCamera::Following() is still true there. ResetArrows is sent after each shot
        // too, but acts only when the set is full.
        view_->RPC(kArrowReset, net::RpcTarget::All, {""});
        view_->RPC(kResetArrows, net::RpcTarget::All);
    }
}

void PlayerManager::ArrowReset(const std::string& /*s*/) {
    if (BulletTimeCamera* cam = BulletTimeCamera::Instance()) cam->ResetCam();
}

void PlayerManager::ResetArrows() {
    GameManager* gm = GameManager::Instance.get();
    if (!gm || gm->GetTurns() < kShotsPerSet) return;
    // Each client takes its own arrows away on every client.
    for (Arrow* a : FindObjectsOfType<Arrow>())
        if (const net::NetworkView* v = net::NetworkView::Get(a->gameObject()); v && v->IsMine()) Network::Destroy(a->gameObject());
    net::Player* me = Network::LocalPlayer();
    net::Player* opponent = Opponent();
    if (me && opponent) {
        // Each client compares from its own side. At 7 to 5 the client with 7 adds a win and
        // zeroes both scores, and the one with 5 writes nothing. At 6 to 6 the wins stay as they
        // are and the scores go to 0.
        const int a = me->CustomProperties().GetInt(kScore), b = opponent->CustomProperties().GetInt(kScore);
        const int myWins = me->CustomProperties().GetInt(kRoundWins);
        if (a > b) {
            me->SetCustomProperties({{kRoundWins, myWins + 1}, {kScore, 0}});
            opponent->SetCustomProperties({{kScore, 0}});
        } else if (a == b) {
            me->SetCustomProperties({{kRoundWins, myWins}, {kScore, 0}});
            opponent->SetCustomProperties({{kRoundWins, opponent->CustomProperties().GetInt(kRoundWins)}, {kScore, 0}});
        }
        // a < b: the opponent's client, for which the set is won, writes.
    }
    // The count is cleared after the scores are settled, since DisplayResult waits for both before
    // it reads the sets won.
    gm->SetTurns(0);
    SetText(gm->turnText, std::to_string(gm->GetTurns()));
}

// ---- result, rematch, leaving --------------------------------------------------------------------

Routine PlayerManager::DisplayResult(int local, int remote, int generation) {
    if (UI) SetTurnLine("");
    co_await WaitForSeconds(3);
    // The last set is decided once its reset has reached this client: no shots counted and both
    // scores back at 0 (each player scores in every set, so a 0 is the reset's).
    co_await WaitUntil([this, generation] {
        // A changed generation means that a rematch has begun: the wait ends, and the test after
        // it stops the routine before it shows the old result.
        if (generation != matchGeneration_) return true;
        const net::Room* room = Network::CurrentRoom();
        if (!room) return true;
        const net::Player* me = room->GetPlayer(Network::LocalPlayer() ? Network::LocalPlayer()->ActorNumber() : 0);
        const net::Player* opponent = Opponent();
        return me && opponent && room->CustomProperties().GetInt(kTurns) == 0 && me->CustomProperties().GetInt(kScore) == 0 &&
               opponent->CustomProperties().GetInt(kScore) == 0;
    });
    net::Room* room = Network::CurrentRoom();
    // A player may leave during the waits, so both are looked up again by actor number; if either
    // is gone, the routine ends without a result or a payment.
    net::Player* me = room ? room->GetPlayer(local) : nullptr;
    net::Player* opponent = room ? room->GetPlayer(remote) : nullptr;
    if (generation != matchGeneration_ || !me || !opponent || !UI) co_return;
    const int mine = me->CustomProperties().GetInt(kRoundWins), theirs = opponent->CustomProperties().GetInt(kRoundWins);
    const bool won = mine > theirs, draw = mine == theirs;
    Show(UI->endGamePanel, true);
    SetTurnLine("");
    Show(UI->drawUI, draw);
    Show(UI->wonUI, !draw && won);
    Show(UI->loseUI, !draw && !won);
    // A win pays twice the 2000 entry fee, a draw pays it back and a loss pays nothing. The amount
    // stays in payout, so a routine that arrives later shows the same figure without paying again.
    if (!once) {
        once = true;
        payout = won ? 4000 : draw ? 2000 : 0;
        Constants::SetCoins(Constants::SaturatingAdd(Constants::GetCoins(), payout));
        LogEvent("MultiplayerCompleted");
    }
    SetText(UI->resultText, "SETS WON " + std::to_string(mine) + " : " + std::to_string(theirs) + "\n" +
                                (payout > 0 ? "+" + std::to_string(payout) + " CASH" : std::string("NO CASH")));
}

void PlayerManager::RematchBtn() {
    GameManager* gm = GameManager::Instance.get();
    if (gm) {
        // Clearing "Sets" stops the polls from starting more result routines while this player
        // waits for the other to agree. The match itself restarts only when both "Rematch" values
        // are true.
        gm->SetMatchSets(0);
        gm->SetTurns(0);
    }
    if (net::Player* me = Network::LocalPlayer()) me->SetCustomProperties({{kRematch, true}});
}

void PlayerManager::ResetAllValues(const std::string& /*val*/) {
    GameManager* gm = GameManager::Instance.get();
    if (gm) {
        gm->SetTurns(0);
        gm->SetMatchSets(0);
    }
    // The master sends this call through its own player object, so on the other client `this` is
    // the opponent's copy; the reset must go to the local player instead.
    PlayerManager* own = localPlayerInstance.get();
    net::Player* me = Network::LocalPlayer();
    if (!own || !me) return;
    // "Active" is left out on purpose: the master assigns it to both players right after sending
    // the reset, and a value written here could undo that first turn.
    me->SetCustomProperties({{kScore, 0}, {kPos, own->transform().position()}, {kRoundWins, 0}, {kRematch, false}, {kPlayerTurns, 0}});
    own->playerScore = me->CustomProperties().GetInt(kScore);
    own->payout = 0;
    // This client's part of the rematch: the last match's result is over here too.
    ++own->matchGeneration_;
    own->rematchSent_ = false;
    if (own->UI) {
        Show(own->UI->endGamePanel, false);
        Show(own->UI->wonUI, false);
        Show(own->UI->loseUI, false);
        Show(own->UI->drawUI, false);
    }
    if (own->bow) own->bow->isActive = true;
    if (gm) gm->globalSets = gm->globalTurns = 0;
}

// Only the room is left here; GameManager::OnLeftRoom then loads the menu, with the loading screen
// shown in the meantime.
void PlayerManager::LeaveRoom() {
    if (UI) Show(UI->loadingScreen, true);
    Network::LeaveRoom();
}
}  // namespace quiver
