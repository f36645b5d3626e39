#pragma once
// Scrolls a marker's repeating texture so that its arrow stripes seem to run.
#include "platform/engine.h"

namespace quiver {

class ArrowsMovement : public engine::Component {
public:
    engine::MeshRenderer* rend = nullptr;  // the renderer on this object, taken at start
    float speed = 1;                       // texture widths per second

    void Start() override;
    void Update() override;
};

}  // namespace quiver
