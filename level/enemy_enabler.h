#pragma once
// Brings a level's enemy groups in one after another: the first when the level starts (on a
// tutorial level after the objective dialog), each further group only on an even kill count.
#include <vector>

#include "platform/engine.h"

namespace quiver {

class EnemyEnabler : public engine::Component {
public:
    std::vector<engine::GameObject*> enemies;  // groups in order of appearance, hidden in the scene
    int currentEnemy = -1;  // index of the last group shown
    int currentWave = -1;
    float delayAmount = 1;  // seconds of real time before each group

    void OnEnable() override;
    void EnableNextEnemy();

private:
    engine::Routine AddDelay();
    bool started_ = false;
};

}  // namespace quiver
