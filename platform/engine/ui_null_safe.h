#pragma once
// Null-safe setters for the UI model: a scene may leave an optional object or widget out, and
// the code that drives it skips what is not there instead of checking at every call.
#include <string>
#include <utility>

#include "platform/engine/object.h"
#include "platform/engine/ui.h"

namespace engine {

inline void Show(GameObject* g, bool shown) {
    if (g) g->SetActive(shown);
}
// Shows or hides the object a widget sits on.
inline void Show(Component* widget, bool shown) {
    if (widget) widget->gameObject()->SetActive(shown);
}
inline bool Showing(const GameObject* g) { return g && g->activeSelf(); }
inline void SetText(Text* t, std::string value) {
    if (t) t->SetText(std::move(value));
}
inline void SetFill(Image* image, float amount) {
    if (image) image->fillAmount = amount;
}

}  // namespace engine
