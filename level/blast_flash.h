#pragma once
// A bright ball that swells and fades where a drone blows up. It leaves the drone when it goes off,
// so it outlives the drone's own hiding.
#include "platform/engine.h"
#include "platform/fpskit.h"

namespace quiver {

class BlastFlash : public engine::Component {
public:
    fps::Explosive* explosive = nullptr;
    engine::GameObject* flash = nullptr;  // carries a Fade; hidden until the blast
    void Update() override;
};

// Swells its object from half size and hides it after `seconds` of game time.
class Fade : public engine::Component {
public:
    float seconds = 0.6f;
    void OnEnable() override;
    void Update() override;

private:
    float left_ = 0;
};

}  // namespace quiver
