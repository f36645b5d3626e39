/*
 * Lays out UI rectangles and holds the state of the simple controls. Layout works in canvas units:
 * CanvasRect resolves anchors recursively from the nearest RectTransform above, and ScreenRect
 * divides the screen by the canvas scale, lays out, then multiplies back to pixels. Controls check
 * or clamp first and raise their events after.
 */
#include <algorithm>
#include <cmath>

#include "platform/engine/ui.h"
#include "runtime/core/context.h"
#include "runtime/core/engine.h"

namespace engine {

float Canvas::ScaleFactor(Vector2 screen) const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    if (scaleMode == ScaleMode::Expand) return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
    // Blends the two ratios as powers of two, so doubling and halving cancel out. Reference
    // 800x600 on a 1600x600 screen gives lw = 1 and lh = 0; a match of 0.5 yields 2^0.5, about
    // 1.41.
    const float lw = std::log2(screen.x / referenceResolution.x);
    const float lh = std::log2(screen.y / referenceResolution.y);
    return std::exp2(lw + (lh - lw) * matchWidthOrHeight);
}

Canvas* RectTransform::canvas() const {
    for (GameObject* g = gameObject(); g; g = g->parent())
        if (auto* c = g->GetComponent<Canvas>()) return c;
    return nullptr;
}

Rect RectTransform::CanvasRect(Vector2 canvasSize) const {
    // The parent's rectangle: the nearest RectTransform above, or the whole canvas.
    Rect parentRect{0, 0, canvasSize.x, canvasSize.y};
    GameObject* p = gameObject()->parent();
    if (!gameObject()->GetComponent<Canvas>() && p) {
        for (GameObject* g = p; g; g = g->parent())
            if (auto* rt = g->GetComponent<RectTransform>()) {
                parentRect = rt->CanvasRect(canvasSize);
                break;
            }
    }
    // An object carrying a Canvas fills the whole canvas; its own anchors, size and scale are
    // ignored.
    if (gameObject()->GetComponent<Canvas>()) return parentRect;
    const Vector2 aMin{parentRect.x + anchorMin.x * parentRect.width, parentRect.y + anchorMin.y * parentRect.height};
    const Vector2 aMax{parentRect.x + anchorMax.x * parentRect.width, parentRect.y + anchorMax.y * parentRect.height};
    // sizeDelta adds to the anchor span: anchors 0 and 1 in an 800-wide parent with sizeDelta -20
    // give 780, while equal anchors give sizeDelta itself.
    Vector2 size = aMax - aMin + sizeDelta;
    const Vector3 s = transform().localScale;
    const Vector2 ref{aMin.x + (aMax.x - aMin.x) * pivot.x, aMin.y + (aMax.y - aMin.y) * pivot.y};
    const Vector2 pivotPos = ref + anchoredPosition + Vector2{transform().localPosition.x, transform().localPosition.y};
    size = {size.x * s.x, size.y * s.y};
    // Scaling happens around the pivot: pivot 0.5 at x = 100, width 40 and scale 2 give x = 60,
    // width 80.
    return {pivotPos.x - pivot.x * size.x, pivotPos.y - pivot.y * size.y, size.x, size.y};
}

Rect RectTransform::ScreenRect(Vector2 screen) const {
    const Canvas* c = canvas();
    const float k = c ? c->ScaleFactor(screen) : 1.f;
    const Rect r = CanvasRect({screen.x / k, screen.y / k});
    return {r.x * k, r.y * k, r.width * k, r.height * k};
}

void Image::SetNativeSize() {
    if (!sprite) return;
    if (auto* rt = GetComponent<RectTransform>()) {
        // With stretched anchors the size is the anchor span plus sizeDelta; match the sprite anyway.
        rt->sizeDelta = sprite->size();
        // Collapsed anchors have no span, so sizeDelta alone becomes the size.
        rt->anchorMax = rt->anchorMin;
    }
}

bool Selectable::IsInteractable() const { return interactable && isActiveAndEnabled(); }

bool Button::Press() {
    if (!IsInteractable()) return false;
    onClick.Invoke();
    return true;
}

void Slider::SetValueWithoutNotify(float v) {
    // std::clamp needs its bounds in order, and minValue may be the larger one.
    v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers) v = std::round(v);
    value_ = v;
}

void Slider::SetValue(float v) {
    const float before = value_;
    SetValueWithoutNotify(v);
    // Compares the stored result, not the request: asking for 12 on a 0 to 10 slider already at 10
    // raises nothing.
    if (value_ != before) onValueChanged.Invoke(value_);
}

// Also works for a reversed range: from 10 to 0, a value of 7.5 gives 0.25.
float Slider::normalizedValue() const { return maxValue == minValue ? 0 : (value_ - minValue) / (maxValue - minValue); }

}  // namespace engine
