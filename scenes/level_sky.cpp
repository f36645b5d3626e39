// The level's sky beyond plain day and night: a low warm sun at dusk, a grey fog, rain and snow.
#include <cmath>
#include <vector>

#include "level/level_sky.h"
#include "platform/engine/shapes.h"
#include "scenes/scatter.h"
#include "scenes/level_world.h"

namespace quiver::level_scene {

using namespace engine;

namespace {

// Sun colour and strength, ambient light, fog colour and density, and how overcast the sky is.
// Dusk warms the light but keeps the colours apart (enemies must stand out from the dry hills);
// fog, rain and snow hang low cloud over the whole sky, so no blue shows above a grey horizon.
void Tint(SkyTint& t, const std::string& sky) {
    auto set = [&t](Color sun, float intensity, Color ambient, Color fog, float density, float overcast) {
        t.sun = sun;
        t.sunIntensity = intensity;
        t.ambient = ambient;
        t.fog = fog;
        t.fogDensity = density;
        t.overcast = overcast;
    };
    if (sky == "dusk") return set({1.0f, 0.68f, 0.45f}, 0.9f, {0.46f, 0.42f, 0.50f}, {0.72f, 0.55f, 0.50f}, 0.006f, 0);
    if (sky == "fog") return set({0.85f, 0.86f, 0.88f}, 0.55f, {0.52f, 0.54f, 0.57f}, {0.70f, 0.72f, 0.74f}, 0.024f, 1);
    if (sky == "rain") return set({0.70f, 0.74f, 0.82f}, 0.50f, {0.34f, 0.37f, 0.42f}, {0.42f, 0.46f, 0.52f}, 0.018f, 0.9f);
    set({0.92f, 0.95f, 1.0f}, 0.7f, {0.50f, 0.53f, 0.60f}, {0.76f, 0.79f, 0.85f}, 0.012f, 0.75f);  // snow
}

void AddPrecipitation(GameObject* env, bool snow) {
    GameObject* drops = GameObject::Create(snow ? "Snowfall" : "Rainfall", env);
    auto material = std::make_shared<Material>();
    material->shading = Material::Shading::Unlit;
    material->transparent = true;
    material->color = snow ? Color{1, 1, 1, 0.9f} : Color{0.75f, 0.8f, 0.9f, 0.45f};
    const auto mesh = snow ? Shapes::Share(Shapes::Sphere(0.035f, 5, 3)) : Shapes::Share(Shapes::Box({0.012f, 0.5f, 0.012f}));
    Scatter dice(snow ? 91u : 77u);
    const float box = 14;
    for (int i = 0; i < (snow ? 260 : 320); ++i) {
        GameObject* d = GameObject::Create("Drop", drops);
        d->transform().localPosition = {dice.Range(-box, box), dice.Range(0, box), dice.Range(-box, box)};
        if (!snow) d->transform().localRotation = Quaternion::Euler(0, 0, 8);
        auto* r = d->AddComponent<MeshRenderer>();
        r->mesh = mesh;
        r->material = material;
        r->castShadows = false;
    }
    auto* fall = drops->AddComponent<Precipitation>();
    fall->speed = snow ? 1.2f : 16;
    fall->drift = snow ? 0.6f : 0;
    fall->box = box;
}

}  // namespace

void BuildSky(const content::LevelSpec& L, GameObject* env) {
    if (L.sky == "day" || L.sky == "night") return;
    Tint(*env->AddComponent<SkyTint>(), L.sky);
    if (L.sky == "rain" || L.sky == "snow") AddPrecipitation(env, L.sky == "snow");
}

}  // namespace quiver::level_scene
