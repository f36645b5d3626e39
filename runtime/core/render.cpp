/*
 * Holds the render settings as static values and looks up the main camera among the live
 * components.
 */
#include "platform/engine/render.h"

namespace engine {

Skybox RenderSettings::skybox = Skybox::Day;
Color RenderSettings::ambientLight{0.4f, 0.4f, 0.45f, 1};
bool RenderSettings::fog = false;
FogMode RenderSettings::fogMode = FogMode::Exponential;
Color RenderSettings::fogColor{0.5f, 0.5f, 0.5f, 1};
float RenderSettings::fogDensity = 0.01f;
float RenderSettings::skyHaze = 0;

// Repeats the initial values above, so a changed default has to be changed in both places.
void RenderSettings::Reset() {
    skybox = Skybox::Day;
    ambientLight = {0.4f, 0.4f, 0.45f, 1};
    fog = false;
    fogMode = FogMode::Exponential;
    fogColor = {0.5f, 0.5f, 0.5f, 1};
    fogDensity = 0.01f;
    skyHaze = 0;
}

Camera* Camera::main() {
    // Searched afresh on each call; the first match in list order wins.
    for (Camera* c : detail::LiveComponentsOfType<Camera>())
        if (c->enabled() && detail::FindableComponent(c) && c->gameObject()->CompareTag("MainCamera")) return c;
    return nullptr;
}

}  // namespace engine
