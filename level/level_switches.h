#pragma once
// Two small switches of the level scenes: one shows a level's environment whenever the level is
// shown, the other arms a climb trigger when anything passes through it.
#include "platform/engine.h"

namespace quiver {

class enableEnvirnment : public engine::Component {
public:
    engine::GameObject* Env = nullptr;

    void Awake() override;
    void OnEnable() override;
};

class EdgeClimbTriggerActivate : public engine::Component {
public:
    engine::Collider* triggerToActivate = nullptr;  // disabled at start

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace quiver
