/*
 * Turns touches, or mouse button 0, into axis and button values for the input state. A control
 * follows at most one pointer: Update takes it through TryTake, passes its movement to OnDrag and
 * calls LetGo when it ends. The shared list of enabled controls settles who gets a pointer where
 * several overlap. The joystick and the button write absolute values under their own source, which
 * OnDisable releases, while the touch pad adds deltas.
 */
#include <algorithm>
#include <vector>

#include "platform/engine/cursor.h"
#include "platform/touch.h"
#include "runtime/core/context.h"
#include "runtime/core/engine.h"
#include "runtime/core/input_state.h"

namespace touch {
using namespace engine;

namespace {
// The enabled controls, for deciding who takes a new pointer where they overlap.
std::vector<OnScreenControl*>& Controls() {
    static std::vector<OnScreenControl*> controls;
    return controls;
}

Vector2 ScreenSize() {
    Engine* e = detail::context().engine;
    return e ? e->screenSize() : Vector2{};
}

// Walks every Selectable it finds, so TryTake asks it last, after the tests that need only the
// controls.
bool OnInteractableUi(Vector2 p) {
    const Vector2 screen = ScreenSize();
    for (Selectable* s : FindObjectsOfType<Selectable>()) {
        if (!s->IsInteractable()) continue;
        if (auto* rt = s->GetComponent<RectTransform>(); rt && rt->ScreenRect(screen).Contains(p)) return true;
    }
    return false;
}
}  // namespace

void OnScreenControl::OnEnable() { Controls().push_back(this); }

void OnScreenControl::OnDisable() {
    std::erase(Controls(), this);
    // LetGo comes before Release: the joystick's OnRelease still writes zeros under this source,
    // and after a Release they would register it again.
    LetGo();
    // A source is told apart by its address. Converting to OnScreenControl* first gives the same
    // address here and in the derived classes, whatever else they inherit from.
    const OnScreenControl* source = this;
    if (InputState* input = detail::context().input) input->Release(source);
}

bool OnScreenControl::Contains(Vector2 p) const {
    auto* rt = GetComponent<RectTransform>();
    return rt && rt->ScreenRect(ScreenSize()).Contains(p);
}

float OnScreenControl::PixelsPerUnit() const {
    auto* rt = GetComponent<RectTransform>();
    const Canvas* c = rt ? rt->canvas() : nullptr;
    return c ? c->ScaleFactor(ScreenSize()) : 1.f;
}

void OnScreenControl::LetGo() {
    if (pointer_ == kNoPointer) return;
    // Cleared before OnRelease, so a LetGo called from inside it returns at once.
    pointer_ = kNoPointer;
    OnRelease();
}

bool OnScreenControl::TryTake(int pointer, Vector2 p) {
    if (!Contains(p)) return false;
    for (OnScreenControl* other : Controls()) {
        if (other == this) continue;
        if (other->pointer_ == pointer) return false;  // someone follows it already
        // A higher priority control blocks this one wherever it contains the point, even while it
        // follows another finger. Equal priorities do not block: the first to ask takes the
        // pointer, and the other then finds it followed.
        if (other->priority() > priority() && other->Contains(p)) return false;
    }
    if (YieldsToUiButtons() && OnInteractableUi(p)) return false;
    pointer_ = pointer;
    // The first drag delta is measured from the press point.
    last_ = p;
    OnPress(p);
    return true;
}

// Hidden from a player on a mouse, keyboard or controller: only its look goes (the images), so
// the game's own showing and hiding of the controls stays as it is, and the first touch brings
// them back.
void OnScreenControl::ShowForDevice(bool shown) {
    if (shown == shown_) return;
    shown_ = shown;
    for (Image* image : gameObject()->GetComponentsInChildren<Image>(true)) image->SetEnabled(shown);
}

void OnScreenControl::Update() {
    const InputState* in = detail::context().input;
    if (!in) return;
    const InputDevice device = in->lastDevice();
    ShowForDevice(device == InputDevice::None || device == InputDevice::Touch);
    const auto& touches = in->touches();
    if (pointer_ != kNoPointer) {
        // A finger no longer in the list leaves this false, so it is let go just like one that
        // ended.
        bool down = false;
        Vector2 p = last_;
        if (pointer_ == kMousePointer) {
            down = in->Mouse(0) && !Cursor::locked();
            p = in->mousePosition();
        } else {
            for (const Touch& t : touches)
                if (t.fingerId == pointer_) {
                    down = t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
                    p = t.position;
                }
        }
        if (!down) {
            LetGo();
        } else {
            const Vector2 delta = p - last_;
            last_ = p;
            OnDrag(p, delta);
        }
    }
    // A control that let go above goes on to here and can take a new touch in the same update.
    if (pointer_ != kNoPointer) return;
    for (const Touch& t : touches)
        if (t.phase == TouchPhase::Began && TryTake(t.fingerId, t.position)) return;
    // A touch also arrives as a mouse press; with a finger down the mouse is not a pointer of its own.
    if (shown_ && touches.empty() && !Cursor::locked() && in->MouseDown(0)) TryTake(kMousePointer, in->mousePosition());
}

// ---- the controls ------------------------------------------------------------------------------

void VirtualJoystick::Deflect(Vector2 p) {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    const Rect r = rt->ScreenRect(ScreenSize());
    // Half the shorter side is full deflection. In a 200 by 200 rectangle a point 50 right of the
    // centre gives 0.5, and one 300 right is cut to length 1 with its direction kept.
    const float radius = std::min(r.width, r.height) / 2;
    if (radius <= 0) return;
    Vector2 d = (p - r.center()) / radius;
    if (d.magnitude() > 1) d = d.normalized();
    value_ = d;
    Write();
}

void VirtualJoystick::OnRelease() {
    value_ = {};
    Write();
}

void VirtualJoystick::Write() {
    if (knob) {
        auto* rt = GetComponent<RectTransform>();
        const Rect r = rt ? rt->ScreenRect(ScreenSize()) : Rect{};
        // The radius is in pixels and the knob's position in canvas units, hence the division: 100
        // pixels at scale 2 move the knob 50 units at full deflection.
        knob->anchoredPosition = value_ * (std::min(r.width, r.height) / 2 / PixelsPerUnit());
    }
    if (InputState* input = detail::context().input) {
        const OnScreenControl* source = this;
        input->SetAxis(source, horizontalAxis, value_.x);
        input->SetAxis(source, verticalAxis, value_.y);
    }
}

void TouchPad::OnDrag(Vector2, Vector2 delta) {
    if (delta.x == 0 && delta.y == 0) return;
    InputState* in = detail::context().input;
    if (!in) return;
    // Dividing by the canvas scale makes the drag independent of it: 20 pixels at scale 2 count as
    // 10 units, times the sensitivity.
    const float k = sensitivity / PixelsPerUnit();
    in->AddAxis(horizontalAxis, delta.x * k);
    in->AddAxis(verticalAxis, delta.y * k);
}

void VirtualButton::SetHeld(bool held) {
    held_ = held;
    if (auto* image = GetComponent<Image>()) image->color = held ? pressedColor : normalColor;
    const OnScreenControl* source = this;
    if (InputState* input = detail::context().input) input->SetButton(source, buttonName, held);
}

}  // namespace touch
