#pragma once
// A marked position the player walks to. Reaching it brings the level's drones (or, in the
// tutorial, the next tutorial step), gives back the controls and clears the way markers.
#include <vector>

#include "platform/engine.h"

namespace quiver {

class Destination : public engine::Component {
public:
    bool disableJoystick = false;                    // keep the move controls hidden afterwards
    std::vector<engine::GameObject*> levelColliders;  // way markers and blockers, hidden on arrival

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace quiver
