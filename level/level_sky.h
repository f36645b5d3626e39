#pragma once
// The level's sky beyond plain day and night. The level model sets the day or night weather as
// its root is shown; SkyTint then tints it on the first frame (a low warm sun at dusk, a grey fog,
// rain or snow light), and Precipitation keeps its children falling through a box about the camera.
#include <vector>

#include "platform/engine.h"

namespace quiver {

class SkyTint : public engine::Component {
public:
    engine::Color sun = engine::Color::white();
    float sunIntensity = 1;
    engine::Color ambient, fog;
    float fogDensity = 0.01f;
    float overcast = 0;  // how much of the sky takes the fog colour
    void Start() override;
};

// Drops (the children, placed in the box) that fall and start again above it.
class Precipitation : public engine::Component {
public:
    float speed = 9;   // metres per second
    float drift = 0;   // sideways sway, metres
    float box = 14;    // metres on each side of the camera, and high
    void Start() override;
    void LateUpdate() override;

private:
    std::vector<engine::Vector3> offsets_;
};

}  // namespace quiver
