#pragma once
// Which UI element a pointer is over, through canvas scaling: what a click or touch reaches.
// Pure model code, so tests and the automation driver can use it without a window.
#include "platform/engine/math.h"
#include "platform/engine/ui.h"

namespace engine {

struct UiHit {
    // The button or slider the pointer would press: the selectable owning the topmost element
    // under the point, when it can be pressed. Null when nothing can be pressed there.
    Selectable* target = nullptr;
    // The point is over some UI element that catches the pointer (a raycast-target graphic or a
    // selectable), pressable or not: a dialog's backdrop blocks what lies below it.
    bool overUi = false;
};

// `screen` is the screen size in pixels; `point` is in screen pixels with the origin lower left.
// Canvases are stacked by sorting order (higher on top), then in hierarchy order; within a canvas
// later siblings are on top. Inactive objects and disabled components catch nothing.
UiHit HitTestUi(Vector2 screen, Vector2 point);

}  // namespace engine
