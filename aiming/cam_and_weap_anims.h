#pragma once
// Offsets that animation clips write and the first-person camera and weapon add to their poses.
// A value holder only.
#include "platform/engine.h"

namespace quiver {

class CamAndWeapAnims : public engine::Component {
public:
    engine::Vector3 camPosAnim;     // camera position offset
    engine::Vector3 camAngleAnim;   // camera angle offset, degrees
    engine::Vector3 weapPosAnim;    // weapon position offset
    engine::Vector3 weapAngleAnim;  // weapon angle offset, degrees
};

}  // namespace quiver
