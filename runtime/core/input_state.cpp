/*
 * Collects raw device writes and turns them into readings that stay fixed for a whole frame.
 * Writers update per-source parts, latches, pending text and touch tracks; BeginFrame then moves
 * these into the frame fields that the axis, button, key, text and touch reads look at. A write to
 * one of those therefore shows up after the next BeginFrame, while mouse position, last device and
 * control names read as last written. The Input facade forwards to the state in the current
 * context and answers with neutral values when there is none.
 */
#include "runtime/core/input_state.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/ui.h"
#include "runtime/core/context.h"

namespace engine {

// Only a change of state records an event, so a repeated "held" from a device does not count as a
// new press. The events stay set until Begin, even if raw has changed back by then.
void InputState::Latch::Set(bool v) {
    if (v && !raw) pressEvent = true;
    if (!v && raw) releaseEvent = true;
    raw = v;
}

void InputState::Latch::Begin() {
    // A press and release between two frames still reads as pressed (and released) once.
    down = pressEvent;
    up = releaseEvent;
    // After such a tap raw is already false, so the two events together keep held true for this
    // single frame.
    held = raw || (pressEvent && releaseEvent);
    // Clearing the events is what limits down and up to one frame.
    pressEvent = releaseEvent = false;
}

// Creates the entry on first use. The const readers use find instead, so asking for an unknown
// name adds nothing and reads as 0 or false.
InputState::Axis_& InputState::axis(std::string_view name) {
    auto it = axes_.find(name);
    if (it == axes_.end()) it = axes_.emplace(std::string(name), Axis_{}).first;
    return it->second;
}

InputState::Latch& InputState::button(std::string_view name) {
    auto it = buttons_.find(name);
    if (it == buttons_.end()) it = buttons_.emplace(std::string(name), Latch{}).first;
    return it->second;
}

// Compares magnitudes but keeps the sign: 0.3 and -0.8 combine to -0.8. On a tie such as 1 and -1
// the source that was added first wins, and no parts give 0.
float InputState::Combined(const Parts& parts) {
    float combined = 0;
    for (const auto& [source, v] : parts)
        if (std::abs(v) > std::abs(combined)) combined = v;
    return combined;
}

// Keeps one entry per source. A source that returns to 0 keeps its entry, and with it its place in
// the order, until it is released.
void InputState::SetPart(Parts& parts, Source source, float value) {
    for (auto& p : parts)
        if (p.first == source) {
            p.second = value;
            return;
        }
    parts.emplace_back(source, value);
}

void InputState::SetAxis(Source source, std::string_view name, float raw) {
    Axis_& a = axis(name);
    SetPart(a.parts, source, raw);
    // Recomputed from all parts, so one source going back to 0 does not cancel another that is
    // still pushed.
    a.raw = Combined(a.parts);
}
void InputState::AddAxis(std::string_view name, float delta) {
    Axis_& a = axis(name);
    // Nothing clears this flag, so from here on BeginFrame reads the name from the accumulated sum
    // and not from parts set through SetAxis.
    a.accumulates = true;
    a.accumulated += delta;
}
void InputState::SetButton(Source source, std::string_view name, bool held) {
    Latch& b = button(name);
    SetPart(b.parts, source, held ? 1.f : 0.f);
    // With a mouse and a pad both holding the button, letting go of one still combines to 1, so no
    // release event is recorded until the last one lets go.
    b.Set(Combined(b.parts) != 0);
}

// Names the source never wrote to are left untouched. A button that loses its last held part goes
// through Set and so reports a normal release on the next frame.
void InputState::Release(Source source) {
    auto drop = [&](Parts& parts) {
        const size_t before = parts.size();
        std::erase_if(parts, [&](const auto& p) { return p.first == source; });
        return parts.size() != before;
    };
    for (auto& [name, a] : axes_)
        if (drop(a.parts)) a.raw = Combined(a.parts);
    for (auto& [name, b] : buttons_)
        if (drop(b.parts)) b.Set(Combined(b.parts) != 0);
}
// The key indexes the array directly, so it must be below KeyCode::Count.
void InputState::SetKey(KeyCode key, bool held) { keys_[static_cast<size_t>(key)].Set(held); }
void InputState::SetMouseButton(int b, bool held) {
    if (b >= 0 && b < 3) mouse_[static_cast<size_t>(b)].Set(held);
}
void InputState::ConfigureAxis(std::string_view name, AxisSettings s) { axis(name).settings = s; }

void InputState::BeginTouch(int fingerId, Vector2 p) {
    // A reused finger id replaces its old track, which keeps at most one track per id.
    std::erase_if(tracks_, [&](const TouchTrack& t) { return t.fingerId == fingerId; });
    tracks_.push_back({fingerId, p, p});
}
void InputState::MoveTouch(int fingerId, Vector2 p) {
    for (auto& t : tracks_)
        if (t.fingerId == fingerId && !t.ended) t.position = p;
}
void InputState::EndTouch(int fingerId, Vector2 p, bool canceled) {
    for (auto& t : tracks_)
        if (t.fingerId == fingerId && !t.ended) {
            t.position = p;
            // The track stays in the list so that BeginFrame can still report the end; later moves
            // or ends for this id are ignored.
            t.ended = true;
            t.canceled = canceled;
        }
}

std::string InputState::ControlKey(std::string_view name, InputDevice device, int side) {
    std::string key(name);
    // The control character separates the name from the suffix. Only the sign of `side` counts:
    // "Fire" with device value 1 and side -1 becomes "Fire", the separator, then "1-".
    key += '\x1f';
    key += static_cast<char>('0' + static_cast<int>(device));
    key += side > 0 ? '+' : side < 0 ? '-' : '=';
    return key;
}

void InputState::SetControlName(std::string_view name, InputDevice device, int side, std::string text) {
    controlNames_[ControlKey(name, device, side)] = std::move(text);
}

std::string InputState::ControlName(std::string_view name, InputDevice device, int side) const {
    auto it = controlNames_.find(ControlKey(name, device, side));
    return it == controlNames_.end() ? std::string() : it->second;
}

// Goes through Set(false) instead of resetting the latches, so whatever was held still reports one
// release on the next frame. Smoothed axis values are not touched here; BeginFrame brings them
// back to 0 at their usual rate. Open touches are reported as canceled.
void InputState::ReleaseAll() {
    for (auto& [name, b] : buttons_) {
        b.parts.clear();
        b.Set(false);
    }
    for (auto& k : keys_) k.Set(false);
    for (auto& m : mouse_) m.Set(false);
    for (auto& [name, a] : axes_) {
        a.parts.clear();
        a.raw = a.accumulated = 0;
    }
    for (auto& t : tracks_)
        if (!t.ended) t.ended = t.canceled = true;
}

// Call it once per frame: a second call would wipe the down and up readings before anyone has read
// them.
void InputState::BeginFrame(float dt) {
    for (auto& [name, b] : buttons_) b.Begin();
    for (auto& k : keys_) k.Begin();
    for (auto& m : mouse_) m.Begin();
    // The swap hands over the gathered text and reuses the old buffer for the next frame.
    frameText_.swap(pendingText_);
    pendingText_.clear();
    for (auto& [name, a] : axes_) {
        if (a.accumulates) {
            a.frameRaw = a.accumulated;
            // The sum belongs to one frame, so an axis without new motion reads 0 on the next.
            a.accumulated = 0;
        } else {
            a.frameRaw = a.raw;
        }
        const AxisSettings& s = a.settings;
        if (s.sensitivity <= 0) {
            a.smoothed = a.frameRaw;
        } else if (a.frameRaw != 0) {
            if (s.snap && a.smoothed * a.frameRaw < 0) a.smoothed = 0;
            float step = s.sensitivity * dt;
            // The clamp stops at the target instead of overshooting. With sensitivity 3, dt 0.1
            // and a raw value of 1, the axis reads 0.3, 0.6, 0.9 and then 1.
            a.smoothed += std::clamp(a.frameRaw - a.smoothed, -step, step);
        } else {
            // Without a gravity of its own the axis falls back at its sensitivity. The last
            // partial step lands exactly on 0 so the value cannot swing around it: -0.25 with a
            // step of 0.1 goes to -0.15, -0.05, 0.
            float step = (s.gravity > 0 ? s.gravity : s.sensitivity) * dt;
            a.smoothed = std::abs(a.smoothed) <= step ? 0 : a.smoothed - std::copysign(step, a.smoothed);
        }
    }
    // Touches: drop those reported as ended last frame, then report the rest with their phases.
    std::erase_if(tracks_, [](const TouchTrack& t) { return t.ended && t.reported; });
    frameTouches_.clear();
    for (auto& t : tracks_) {
        Touch out;
        out.fingerId = t.fingerId;
        out.position = t.position;
        out.deltaPosition = t.position - t.lastPosition;
        if (t.began) {
            out.phase = TouchPhase::Began;
            out.deltaPosition = {};
            t.began = false;
            // A touch that began and ended between two frames reads Began now and Ended next frame.
        } else if (t.ended) {
            out.phase = t.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
            t.reported = true;
        } else {
            out.phase = (out.deltaPosition.x != 0 || out.deltaPosition.y != 0) ? TouchPhase::Moved : TouchPhase::Stationary;
        }
        // Updated after the delta is taken, so several moves between two frames add up to one
        // delta. Motion before the Began report is never shown as a delta.
        t.lastPosition = t.position;
        frameTouches_.push_back(out);
    }
}

float InputState::Axis(std::string_view name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? 0.f : it->second.smoothed;
}
float InputState::AxisRaw(std::string_view name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? 0.f : it->second.frameRaw;
}
bool InputState::Button(std::string_view name) const {
    auto it = buttons_.find(name);
    return it != buttons_.end() && it->second.held;
}
bool InputState::ButtonDown(std::string_view name) const {
    auto it = buttons_.find(name);
    return it != buttons_.end() && it->second.down;
}
bool InputState::ButtonUp(std::string_view name) const {
    auto it = buttons_.find(name);
    return it != buttons_.end() && it->second.up;
}

// The facade.
namespace {
// May be null, which is why the facade calls test it before use.
const InputState* state() { return detail::context().input; }
}  // namespace
float Input::GetAxis(std::string_view n) { return state() ? state()->Axis(n) : 0.f; }
float Input::GetAxisRaw(std::string_view n) { return state() ? state()->AxisRaw(n) : 0.f; }
bool Input::GetButton(std::string_view n) { return state() && state()->Button(n); }
bool Input::GetButtonDown(std::string_view n) { return state() && state()->ButtonDown(n); }
bool Input::GetButtonUp(std::string_view n) { return state() && state()->ButtonUp(n); }
bool Input::GetKey(KeyCode k) { return state() && state()->Key(k); }
bool Input::GetKeyDown(KeyCode k) { return state() && state()->KeyDown(k); }
bool Input::GetKeyUp(KeyCode k) { return state() && state()->KeyUp(k); }
// The view points into the frame's text buffer, which the next BeginFrame replaces; copy it to
// keep it longer.
std::string_view Input::inputString() { return state() ? state()->text() : std::string_view(); }
bool Input::BackKeyPressed() { return GetKeyDown(KeyCode::Escape) && !InputField::keyboardTakenThisFrame(); }
bool Input::GetMouseButton(int b) { return state() && state()->Mouse(b); }
bool Input::GetMouseButtonDown(int b) { return state() && state()->MouseDown(b); }
bool Input::GetMouseButtonUp(int b) { return state() && state()->MouseUp(b); }
Vector2 Input::mousePosition() { return state() ? state()->mousePosition() : Vector2{}; }
InputDevice Input::lastDevice() { return state() ? state()->lastDevice() : InputDevice::None; }
std::string Input::ControlName(std::string_view name, InputDevice device, int side) {
    return state() ? state()->ControlName(name, device, side) : std::string();
}
int Input::touchCount() { return state() ? static_cast<int>(state()->touches().size()) : 0; }
Touch Input::GetTouch(int i) {
    // An index outside the current touches yields a default Touch.
    if (!state() || i < 0 || i >= touchCount()) return {};
    return state()->touches()[static_cast<size_t>(i)];
}

}  // namespace engine
