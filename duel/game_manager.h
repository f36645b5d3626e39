#pragma once
// The duel scene's match manager: makes the local player's networked object at its spawn point
// (the master also makes the follow camera), starts the match the first time the room holds exactly
// two players, answers the turn event as the master, keeps the room's "Turns" and "Sets", and takes
// the player back to the menu when the room is left or the opponent has gone.
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/net.h"

namespace quiver {

class GameManager : public net::NetworkBehaviour {
public:
    static inline engine::Ref<GameManager> Instance;

    std::string playerPrefab;  // the player object template, by its networked name
    std::vector<engine::Vector3> spawnPoints;
    engine::Text* turnText = nullptr;
    engine::Text* matchSetText = nullptr;
    engine::Text* pingText = nullptr;

    int globalTurns = 0;
    int globalSets = 0;
    bool startGame = false;
    // The other player's turn event has arrived: the match has started and turns may be taken.
    bool matchStarted = false;

    void SetTurns(int val);
    int GetTurns();
    void SetMatchSets(int val);
    int GetMatchSets();
    void AlterTurn(const std::string& msg);
    void OnEventTurn(uint8_t eventCode, const net::Values& content, int senderId);

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    // Service callbacks.
    void OnEvent(uint8_t eventCode, const net::Values& content, int senderActor) override;
    void OnPlayerLeftRoom(net::Player& otherPlayer) override;
    void OnLeftRoom() override;
    void OnDisconnected(const std::string& cause) override;

private:
    void BackToMenu();
};

}  // namespace quiver
