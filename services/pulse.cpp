#include "services/pulse.h"

namespace quiver {

void Pulse::Update() {
    scale += tempFlag ? 0.01f : -0.01f;
    if (scale > 1.0f || scale < 0.9f) tempFlag = scale < 0.9f;
    transform().localScale = {scale, scale, 0};
}

// The direction is kept: a shown-again icon goes on the way it was going.
void Pulse::OnDisable() {
    scale = 1;
    transform().localScale = {1, 1, 1};
}

}  // namespace quiver
