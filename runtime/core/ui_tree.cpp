/*
 * Takes a snapshot of the active UI as plain records that hold copies, not pointers into the
 * scene. VisibleUi picks the outermost active canvases, sorts them and lets Describe recurse
 * through their active children; VisibleTexts flattens that same tree, so both agree on what is
 * visible and in which order.
 */
#include "runtime/core/ui_tree.h"

#include <algorithm>
#include <functional>

#include "platform/engine/ui.h"

namespace engine {

std::string ObjectPath(const GameObject& g) {
    std::string path = g.name;
    for (const GameObject* p = g.parent(); p; p = p->parent()) path = p->name + "/" + path;
    return path;
}

namespace {
// Leaves an optional field empty when the matching component is absent. Only children are tested
// for being active, so the caller must pass an active root.
UiNode Describe(const GameObject& g, Vector2 screen) {
    UiNode n;
    n.name = g.name;
    n.path = ObjectPath(g);
    if (auto* rt = g.GetComponent<RectTransform>()) n.screenRect = rt->ScreenRect(screen);
    if (auto* t = g.GetComponent<Text>(); t && t->isActiveAndEnabled()) n.text = t->text;
    if (auto* b = g.GetComponent<Button>()) n.button = b->IsInteractable();
    if (auto* s = g.GetComponent<Slider>()) n.slider = s->value();
    if (auto* i = g.GetComponent<Image>(); i && i->type == Image::Type::Filled) n.fillAmount = i->fillAmount;
    for (GameObject* c : g.children())
        if (c->activeInHierarchy()) n.children.push_back(Describe(*c, screen));
    return n;
}
}  // namespace

std::vector<UiNode> VisibleUi(Vector2 screen) {
    std::vector<Canvas*> canvases;
    for (Canvas* c : FindObjectsOfType<Canvas>())
        if (c->isActiveAndEnabled()) canvases.push_back(c);
    // Nested canvases are drawn with their parent; only the outermost ones start a tree.
    std::erase_if(canvases, [](Canvas* c) {
        // Without this a nested canvas would appear twice, under its parent and as a root.
        for (GameObject* p = c->gameObject()->parent(); p; p = p->parent())
            if (p->GetComponent<Canvas>()) return true;
        return false;
    });
    // Stable, so canvases with equal sortingOrder keep the order in which they were found.
    std::stable_sort(canvases.begin(), canvases.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    std::vector<UiNode> out;
    for (Canvas* c : canvases) out.push_back(Describe(*c->gameObject(), screen));
    return out;
}

std::vector<std::string> VisibleTexts(Vector2 screen) {
    std::vector<std::string> texts;
    std::function<void(const UiNode&)> walk = [&](const UiNode& n) {
        // A parent's text comes before those of its children.
        if (n.text && !n.text->empty()) texts.push_back(*n.text);
        for (auto& c : n.children) walk(c);
    };
    for (auto& n : VisibleUi(screen)) walk(n);
    return texts;
}

}  // namespace engine
