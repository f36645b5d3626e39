#include "runtime/core/ui_hit_test.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {

// Depth-first in drawing order; the last element hit is the topmost.
void Visit(const GameObject& g, Vector2 screen, Vector2 point, GameObject*& top) {
    if (!g.activeInHierarchy()) return;
    if (auto* rt = g.GetComponent<RectTransform>(); rt && rt->isActiveAndEnabled()) {
        bool catches = false;
        for (const auto& c : g.components()) {
            if (auto* graphic = dynamic_cast<Graphic*>(c.get()); graphic && graphic->enabled() && graphic->raycastTarget)
                catches = true;
            if (auto* sel = dynamic_cast<Selectable*>(c.get()); sel && sel->enabled()) catches = true;
        }
        if (catches && rt->ScreenRect(screen).Contains(point)) top = const_cast<GameObject*>(&g);
    }
    for (GameObject* child : g.children()) Visit(*child, screen, point, top);
}

}  // namespace

UiHit HitTestUi(Vector2 screen, Vector2 point) {
    std::vector<Canvas*> canvases;
    for (Canvas* canvas : detail::LiveComponentsOfType<Canvas>())
        if (detail::FindableComponent(canvas) && canvas->enabled()) {
            // Nested canvases are part of their parent's tree.
            bool nested = false;
            for (GameObject* p = canvas->gameObject()->parent(); p && !nested; p = p->parent()) nested = p->GetComponent<Canvas>();
            if (!nested) canvases.push_back(canvas);
        }
    std::stable_sort(canvases.begin(), canvases.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });

    GameObject* top = nullptr;
    for (Canvas* canvas : canvases) Visit(*canvas->gameObject(), screen, point, top);

    UiHit hit;
    if (!top) return hit;
    hit.overUi = true;
    // The event goes to the nearest selectable at or above the element (a button's label reaches
    // the button); a selectable that cannot be pressed swallows it.
    for (GameObject* g = top; g; g = g->parent())
        if (auto* sel = g->GetComponent<Selectable>(); sel && sel->enabled()) {
            if (sel->IsInteractable()) hit.target = sel;
            break;
        }
    return hit;
}

}  // namespace engine
