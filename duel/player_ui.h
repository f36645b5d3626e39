#pragma once
// The duel HUD of the local player: names, scores, set wins, shots in the set, whose turn it is,
// the waiting, loading and result panels, and the leave and rematch buttons.
#include "platform/engine.h"

namespace quiver {

class PlayerManager;

class PlayerUI : public engine::Component {
public:
    engine::Text* PlayerNameText = nullptr;
    engine::Text* PlayerScoreText = nullptr;
    engine::Text* EnemtScoreText = nullptr;
    engine::Text* enemyNameText = nullptr;
    engine::Text* PlayerRoundsText = nullptr;
    engine::Text* EnemtRoundText = nullptr;
    engine::Text* activePlayerText = nullptr;
    engine::GameObject* turnPanel = nullptr;  // the backdrop of activePlayerText, shown only with a text
    engine::Text* playerShots = nullptr;
    engine::Text* enemyShots = nullptr;
    engine::Button* LeaveBtn = nullptr;
    engine::Button* remathBtn = nullptr;
    engine::GameObject* wonUI = nullptr;
    engine::GameObject* loseUI = nullptr;
    engine::GameObject* drawUI = nullptr;
    engine::GameObject* loadingScreen = nullptr;
    engine::GameObject* waitingUI = nullptr;
    engine::GameObject* endGamePanel = nullptr;
    engine::Text* resultText = nullptr;  // on the result panel: the sets each side won, what the match paid
    engine::Ref<PlayerManager> _target;

    void SetTarget(PlayerManager* target);
    void LeaveGame();

    void Update() override;

private:
    bool hadTarget_ = false;
};

}  // namespace quiver
