#pragma once
// Shows the level from the spawn point while the player's own view is gone (behind the end
// dialogs, once the level hides the player).
#include "platform/engine.h"

namespace quiver {

class BackdropCamera : public engine::Component {
public:
    engine::GameObject* playerRig = nullptr;
    engine::Camera* camera = nullptr;
    void LateUpdate() override;
};

}  // namespace quiver
