#pragma once
// A knock-down: on its first physical contact (a log struck loose, a net landing) every enemy still
// standing is knocked over and counted as a kill.
#include "platform/engine.h"

namespace quiver {

class RagdollActivator : public engine::Component {
public:
    bool once = false;

    void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace quiver
