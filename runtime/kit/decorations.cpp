// The kit's decorations: looks that move on their own and touch nothing of the game.
#include <cmath>

#include "platform/fpskit.h"

namespace fps {

using namespace engine;

// Update offsets from this resting place, so a position changed after Start is overwritten on the
// next frame.
void Hover::Start() { base_ = transform().localPosition; }

void Hover::Update() { transform().localPosition = base_ + Vector3{0, amplitude * std::sin(Time::time() * speed), 0}; }

void ScrollingTexture::Update() {
    if (material) material->mainTextureOffset = {-speed * Time::time(), 0};
}

void LightFlicker::Update() {
    if (!light) return;
    const float t = Time::time();
    // The two waves add at most 0.15 and take off at most 0.15, so the factor stays between 0.7
    // and 1. A base of 2 flickers between 1.4 and 2.
    light->intensity = base * (0.85f + 0.1f * std::sin(t * 13.f) + 0.05f * std::sin(t * 31.f + 1.3f));
}

void DriftingMotes::Start() {
    for (int i = 0; i < gameObject()->childCount(); ++i) bases_.push_back(gameObject()->GetChild(i)->transform().localPosition);
}

void DriftingMotes::Update() {
    const float t = Time::time();
    for (size_t i = 0; i < bases_.size(); ++i) {
        const float k = static_cast<float>(i);
        // Bases are matched to children by index, so children must not be removed or reordered
        // after Start. The index also shifts the phase, which keeps the motes from moving in step.
        GameObject* m = gameObject()->GetChild(static_cast<int>(i));
        m->transform().localPosition = bases_[i] + Vector3{std::sin(t * 0.3f + k) * 0.8f, std::sin(t * 0.5f + k * 1.7f) * 0.4f,
                                                           std::cos(t * 0.25f + k * 0.6f) * 0.8f};
    }
}

void FollowPosition::LateUpdate() {
    // Runs in the late phase, after targets have moved in Update. A world position is written as a
    // local one, so this object needs a parent without an offset, or none.
    if (target) transform().localPosition = target->position();
}

void DayNightSwitch::Awake() { Apply(); }

void DayNightSwitch::Update() {
    if (Input::GetKeyDown(KeyCode::Space)) Toggle();
}

void DayNightSwitch::Toggle() {
    night = !night;
    Apply();
}

// Awake calls this too, so the scene matches the initial value of night from the beginning. Fog
// colour and density are also written by day, when the fog flag keeps them unused.
void DayNightSwitch::Apply() {
    RenderSettings::skybox = night ? Skybox::Night : Skybox::Day;
    RenderSettings::ambientLight = night ? nightAmbient : dayAmbient;
    RenderSettings::fog = night;
    RenderSettings::fogMode = FogMode::Exponential;
    RenderSettings::fogColor = nightFogColor;
    RenderSettings::fogDensity = nightFogDensity;
    if (sun) sun->SetActive(!night);
    if (moon) moon->SetActive(night);
    if (label) label->SetText(night ? "NIGHT" : "DAY");
}

}  // namespace fps
