/*
 * Finds what kind of surface a ray struck, counts the impact and leaves a coloured mark there for
 * a while. The kind comes from a Surface on the hit object or its parents, and it picks the mark's
 * style from the ImpactEffects found in the scene. Without that component no mark appears, but the
 * hit still counts and a shot on metal is still reported.
 */
#include <algorithm>

#include "platform/quality.h"
#include "platform/engine/shapes.h"
#include "platform/fpskit.h"

namespace fps {

using namespace engine;

namespace {
int g_impacts = 0;
}

std::string ImpactEffects::KindAt(const RaycastHit& hit) {
    if (!hit.collider) return "Default";
    const Surface* s = hit.gameObject()->GetComponentInParent<Surface>();
    return s ? s->kind : std::string("Default");
}

std::string ImpactEffects::Impact(const RaycastHit& hit, ImpactSource source) {
    if (!hit.collider) return "Default";
    ++g_impacts;
    Surface* surface = hit.gameObject()->GetComponentInParent<Surface>();
    std::string kind = surface ? surface->kind : std::string("Default");
    if (auto* fx = FindObjectOfType<ImpactEffects>()) {
        const Style* style = nullptr;
        // No break, so the last of several styles with the same kind wins.
        for (const Style& s : fx->styles)
            if (s.kind == kind) style = &s;
        if (!style)
            for (const Style& s : fx->styles)
                if (s.kind == "Default") style = &s;
        // The preset's particle share shortens how long marks stay (none at all at 0).
        const float lifetime = style ? style->lifetime * std::clamp(Quality::current().particles, 0.f, 1.f) : 0.f;
        // A style of 10 seconds at a particle share of 0.5 gives a mark of 5 seconds.
        if (lifetime > 0) {
            GameObject* mark = GameObject::Create("Impact");
            mark->transform().localPosition = hit.point + hit.normal * 0.01f;
            mark->transform().localScale = Vector3::one() * style->size;
            auto* r = mark->AddComponent<MeshRenderer>();
            r->mesh = Shapes::Share(Shapes::Sphere(1, 6, 4, style->color));
            r->material = std::make_shared<Material>();
            r->castShadows = false;
            Object::Destroy(mark, lifetime);
        }
    }
    if (source == ImpactSource::Shot && kind == "Metal")
        GameHooks().MetalHit(surface ? *surface->gameObject() : *hit.gameObject());
    return kind;
}

int ImpactEffects::impactCount() { return g_impacts; }

}  // namespace fps
