#pragma once
// The tutorial's scene events: once the enemies are out, a bandit under the crosshair locks the
// target (the aim hint gives way to the fire hint and the fire control), and the breath hints go
// when the shot has gone.
#include "platform/engine.h"

namespace quiver {

class SwipeManager;

class TutorialEvents : public engine::Component {
public:
    SwipeManager* tutorial = nullptr;
    engine::GameObject* aimDisplay = nullptr;
    void Update() override;

private:
    engine::GameObject* UnderCrosshair() const;
    bool locked_ = false;
};

}  // namespace quiver
