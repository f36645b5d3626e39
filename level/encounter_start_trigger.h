#pragma once
// The start of an encounter: a marked spot (with an on-screen marker) that, once the player steps
// in, shows the level's enemies and the fire button.
#include "platform/engine.h"

namespace quiver {

class EncounterStartTrigger : public engine::Component {
public:
    engine::GameObject* fireButton = nullptr;

    void OnEnable() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Routine ShowMarker();
};

}  // namespace quiver
