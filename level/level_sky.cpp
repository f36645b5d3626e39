/*
 * SkyTint writes its values once, straight into the shared render settings and the controller's
 * day light, so whatever sets those afterwards wins. The drops carry no velocity: LateUpdate works
 * out each one's place afresh from the game clock, the offset saved in Start and the main camera's
 * position.
 */
#include "level/level_sky.h"

#include <cmath>

#include "level/gameplay_script_handler.h"

namespace quiver {

using namespace engine;

void SkyTint::Start() {
    RenderSettings::ambientLight = ambient;
    RenderSettings::fog = true;
    RenderSettings::fogColor = fog;
    RenderSettings::fogDensity = fogDensity;
    RenderSettings::skyHaze = overcast;
    if (Gameplay_Script_Handler* g = Gameplay_Script_Handler::gsh.get(); g && g->dayLight) {
        g->dayLight->color = sun;
        g->dayLight->intensity = sunIntensity;
    }
}

void Precipitation::Start() {
    for (int i = 0; i < gameObject()->childCount(); ++i) offsets_.push_back(gameObject()->GetChild(i)->transform().localPosition);
}

void Precipitation::LateUpdate() {
    Camera* cam = Camera::main();
    if (!cam) return;
    const Vector3 c = cam->transform().position();
    const float t = static_cast<float>(Time::time());
    for (size_t i = 0; i < offsets_.size(); ++i) {
        const Vector3 o = offsets_[i];
        // With box 14, speed 9, o.y 3 and t 1, fmod(1394, 14) is 8, which puts the drop 3.1 above
        // the camera.
        const float y = std::fmod(o.y - t * speed + box * 100, box) - box * 0.35f;
        const float sway = drift * std::sin(t * 0.7f + static_cast<float>(i));
        gameObject()->GetChild(static_cast<int>(i))->transform().SetPosition(c + Vector3{o.x + sway, y, o.z});
    }
}

}  // namespace quiver
