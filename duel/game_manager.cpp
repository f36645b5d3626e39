/*
 * Runs the duel scene from the first spawn to the return to the menu. Start creates the local
 * player's object, and Update waits for a second player before raising the turn event once. A
 * client takes the other's event as the start of the match, while the master also answers it by
 * writing both "Active" values. Turn and set counts live in the room's properties, and the global
 * fields hold the values last read. Leaving the room and losing the connection both end in
 * BackToMenu.
 */
#include "duel/game_manager.h"

#include "duel/duel_entry.h"
#include "duel/duel_protocol.h"
#include "duel/player_manager.h"
#include "services/cs_utility.h"

namespace quiver {

using namespace engine;
using namespace duel;

namespace {

void LogEvent(std::string_view name) {
    if (CSUtility* hub = CSUtility::Instance()) hub->logSimpleEvent(name);
}

}  // namespace

void GameManager::OnEnable() {
    Instance = this;
    NetworkBehaviour::OnEnable();
}

void GameManager::OnDisable() {
    NetworkBehaviour::OnDisable();
    // Another manager may have registered itself in the meantime, so an instance clears only its
    // own entry.
    if (Instance.get() == this) Instance = nullptr;
}

void GameManager::Start() {
    net::Room* room = net::Network::CurrentRoom();
    if (!PlayerManager::localPlayerInstance) {
        const int count = room ? room->PlayerCount() : 1;
        // The first player to arrive sees a count of 1 and takes spawn point 0, the second sees 2
        // and takes point 1. An index past the list falls back to a default position.
        const size_t index = static_cast<size_t>(std::max(0, count - 1));
        const Vector3 at = index < spawnPoints.size() ? spawnPoints[index] : Vector3{};
        net::Network::Instantiate(playerPrefab, at, Quaternion::identity());
    } else {
        Debug::Log("Ignoring scene load for " + SceneManager::GetActiveScene().name);
    }
    if (room) room->SetCustomProperties({{kPlayerTurn, 0}});
    if (net::Network::IsMasterClient())
        net::Network::Instantiate(kArrowCameraTemplate, transform().position(), transform().rotation());
}

void GameManager::Update() {
    net::Room* room = net::Network::CurrentRoom();
    if (!room || startGame || room->PlayerCount() != 2) return;
    // The local player's table goes out before the turn event, so that the master's answer to it
    // is the last word on who shoots first.
    PlayerManager* local = PlayerManager::localPlayerInstance.get();
    if (!local || !local->tableWritten()) return;
    startGame = true;
    AlterTurn("");
    SetTurns(0);
    SetMatchSets(0);
    LogEvent("MultiplayerStarted");
}

void GameManager::SetTurns(int val) {
    if (net::Room* room = net::Network::CurrentRoom()) room->SetCustomProperties({{kTurns, val}});
}

// Reading also refreshes globalTurns, which PlayerManager uses when it works out a player's own
// shots. Outside a room the count is 0.
int GameManager::GetTurns() {
    net::Room* room = net::Network::CurrentRoom();
    globalTurns = room ? room->CustomProperties().GetInt(kTurns) : 0;
    return globalTurns;
}

void GameManager::SetMatchSets(int val) {
    if (net::Room* room = net::Network::CurrentRoom()) room->SetCustomProperties({{kSets, val}});
}

int GameManager::GetMatchSets() {
    net::Room* room = net::Network::CurrentRoom();
    globalSets = room ? room->CustomProperties().GetInt(kSets) : 0;
    return globalSets;
}

void GameManager::AlterTurn(const std::string& /*msg*/) {
    net::Network::RaiseEvent(kTurnEvent, {}, {net::ReceiverGroup::All}, {true});
}

void GameManager::OnEvent(uint8_t eventCode, const net::Values& content, int senderActor) {
    OnEventTurn(eventCode, content, senderActor);
}

void GameManager::OnEventTurn(uint8_t eventCode, const net::Values& /*content*/, int senderId) {
    if (eventCode != kTurnEvent) return;
    net::Player* me = net::Network::LocalPlayer();
    // The event goes to its sender as well, so a client's own event proves nothing about the
    // opponent and must not spend the fee.
    if (me && senderId != me->ActorNumber() && !matchStarted) {
        matchStarted = true;
        DuelEntry::MatchStarted();
    }
    if (!net::Network::IsMasterClient() || !me) return;
    // The first turn goes to the player who joined second.
    me->SetCustomProperties({{kActive, 0}});
    if (net::Player* other = me->GetNext(); other && other != me) other->SetCustomProperties({{kActive, 1}});
}

void GameManager::OnPlayerLeftRoom(net::Player& /*otherPlayer*/) {
    // The opponent has gone when this client is left alone; a passing third player is not it.
    net::Room* room = net::Network::CurrentRoom();
    if (net::Network::IsMasterClient() && room && room->PlayerCount() < 2) {
        net::Network::LeaveRoom();
    }
}

void GameManager::OnLeftRoom() { BackToMenu(); }

void GameManager::OnDisconnected(const std::string& cause) {
    Debug::LogWarning("duel: connection lost (" + cause + ")");
    BackToMenu();
}

// Leaving and disconnecting can both lead here; Refund does nothing for a fee already settled, so
// it is given back once.
void GameManager::BackToMenu() {
    // No match was played: the entry fee goes back.
    if (!matchStarted) DuelEntry::Refund();
    net::Network::LoadLevel(kMenuScene);
}

}  // namespace quiver
