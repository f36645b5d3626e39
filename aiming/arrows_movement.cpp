#include "aiming/arrows_movement.h"

namespace quiver {

void ArrowsMovement::Start() { rend = GetComponent<engine::MeshRenderer>(); }

// The offset grows without bound; the marker's texture repeats.
void ArrowsMovement::Update() {
    if (rend && rend->material) rend->material->mainTextureOffset = {-speed * engine::Time::time(), 0};
}

}  // namespace quiver
