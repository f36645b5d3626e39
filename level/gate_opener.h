#pragma once
// Opens the level's gate a moment after the objective dialog is closed.
#include "platform/engine.h"

namespace quiver {

class GateOpener : public engine::Component {
public:
    float delay = 1.5f;  // seconds of game time after the dialog closes
    void Start() override;

private:
    engine::Routine Open();
};

}  // namespace quiver
