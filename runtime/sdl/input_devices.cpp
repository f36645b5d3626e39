/*
 * Turns SDL events into the named axes, buttons and keys of the engine's input state. Index lists,
 * for each physical input, the targets it can change; HandleEvent records the new state of an
 * input, and Refresh then works those targets out afresh from all that is held. Mouse motion and
 * the wheel skip this and are added straight to their axes. PollInput brings in the cursor lock
 * and the sensitivity, while the capture methods and Bind let a player change the bindings. The
 * index lists hold positions in bindings_, so a change to bindings_ must be followed by Rebuild.
 */
#include "runtime/sdl/input_devices.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/app.h"
#include "platform/engine/cursor.h"
#include "platform/engine/settings.h"
#include "runtime/core/context.h"
#include "runtime/core/input_state.h"
#include "runtime/core/settings_file.h"

namespace engine {
namespace {
// Looked up at each use instead of being stored, and tested by the callers because it may be null.
InputState* State() { return detail::context().input; }

// SDL's mouse buttons as the engine numbers them: 0 left, 1 right, 2 middle.
int EngineMouseButton(int sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        // The caller skips a negative number. Side buttons can still drive bindings, which go by
        // SDL's own number.
        default: return -1;
    }
}

// A raw 32767 gives exactly 1, but -32768 would give slightly less than -1, hence the clamp.
float AxisValue(Sint16 raw) { return std::clamp(static_cast<float>(raw) / 32767.f, -1.f, 1.f); }
}  // namespace

// Returns null, with the reason in error, when the bindings cannot be loaded. A failure to start
// controllers is only logged, since keyboard, mouse and touch work without them.
std::unique_ptr<SdlInputDevices> SdlInputDevices::Create(const std::string& bindingsPath, std::string& error) {
    InputBindings bindings;
    if (!InputBindings::Load(bindingsPath, bindings, error)) return nullptr;
    auto devices = std::make_unique<SdlInputDevices>(std::move(bindings));
    // Controllers already plugged in arrive as "added" events once the subsystem runs.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
        devices->ownsControllerSubsystem_ = true;
    else
        Debug::LogWarning(std::string("input: game controllers unavailable: ") + SDL_GetError());
    return devices;
}

// defaults_ keeps the game's bindings untouched for ResetAll and for finding the player's changes,
// while bindings_ is the set in use. The saved changes must go in before Index runs, as it stores
// positions and codes taken from the final lists.
SdlInputDevices::SdlInputDevices(InputBindings bindings) : defaults_(std::move(bindings)), bindings_(defaults_) {
    if (const auto changes = PlayerSettings::GetJson(kControlsMember)) {
        const SettingsFile* file = detail::context().settings;
        // Error lines name the settings file if it has a path, and plain "settings" otherwise.
        const std::string where = (file && !file->path().empty() ? file->path().string() : std::string("settings")) + " member \"" +
                                  kControlsMember + "\"";
        std::vector<std::string> errors;
        bindings_.ApplyOverrides(*changes, where, errors);
        for (const std::string& e : errors) Debug::LogWarning("input: " + e);
    }
    Index();
    // If there is no input state yet, PollInput publishes the names later.
    if (InputState* s = State()) PublishControlNames(*s);
    // An object already registered is left in place, and the destructor clears the pointer only if
    // it is this one.
    if (!detail::context().controls) detail::context().controls = this;
}

// The first binding of each kind of device names the control in hints; a name left with none
// of a device is unnamed for it.
void SdlInputDevices::PublishControlNames(InputState& state) {
    namesPublished_ = true;
    constexpr InputDevice kDevices[] = {InputDevice::KeyboardMouse, InputDevice::Controller};
    for (const auto& axis : bindings_.axes)
        for (InputDevice d : kDevices) {
            auto it = std::find_if(axis.bindings.begin(), axis.bindings.end(), [&](const AxisBinding& b) { return DeviceOf(b) == d; });
            // An axis has a text for each side and one for the whole. Empty texts are written too,
            // so that a name from before a rebinding does not linger.
            for (int side : {-1, 0, 1}) state.SetControlName(axis.name, d, side, it == axis.bindings.end() ? "" : ControlText(*it, side));
        }
    for (const auto& button : bindings_.buttons)
        for (InputDevice d : kDevices) {
            auto it = std::find_if(button.bindings.begin(), button.bindings.end(), [&](const ButtonBinding& b) { return DeviceOf(b) == d; });
            // A button has no sides, so its text goes under side 0.
            state.SetControlName(button.name, d, 0, it == button.bindings.end() ? "" : ControlText(*it));
        }
}

SdlInputDevices::~SdlInputDevices() {
    if (detail::context().controls == this) detail::context().controls = nullptr;
    // Converted to the base type as in Write, so that Release gets the same pointer that SetAxis
    // and SetButton were given as the source.
    const SdlEventHandler* self = this;
    if (InputState* input = detail::context().input) input->Release(self);
    for (Pad& p : pads_)
        if (p.handle) SDL_GameControllerClose(p.handle);
    if (cursorLocked_) SDL_SetRelativeMouseMode(SDL_FALSE);
    // SDL counts the starts of a subsystem, so it is quit here only if Create's own start
    // succeeded.
    if (ownsControllerSubsystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Which targets each physical input can change, so an event recomputes only those.
void SdlInputDevices::Index() {
    // This function only appends, so the lists must be empty when it starts; Rebuild clears them
    // first.
    auto addAxis = [&](const AxisBinding& b, Target t) {
        switch (b.kind) {
            case AxisBinding::Kind::Buttons:
                for (const auto& n : b.negative) AddTargets(n, t);
                for (const auto& p : b.positive) AddTargets(p, t);
                break;
            case AxisBinding::Kind::ControllerAxis:
                byPadAxis_[static_cast<size_t>(b.axis)].push_back(t);
                break;
            case AxisBinding::Kind::Mouse: {
                auto& list = b.mouse == AxisBinding::MouseAxis::X ? motionX_ : b.mouse == AxisBinding::MouseAxis::Y ? motionY_ : wheel_;
                // The scale is stored with the axis because one movement can feed several axes by
                // different amounts.
                list.push_back({t.index, b.scale});
                break;
            }
        }
    };
    for (size_t i = 0; i < bindings_.axes.size(); ++i) {
        const Target t{Target::Kind::Axis, static_cast<int>(i)};
        for (const auto& b : bindings_.axes[i].bindings) addAxis(b, t);
        // A mouse axis is left out of all_, since Value gives 0 for the mouse and RefreshAll would
        // write that.
        if (!bindings_.axes[i].motion) all_.push_back(t);
    }
    for (size_t i = 0; i < bindings_.buttons.size(); ++i) {
        const Target t{Target::Kind::Button, static_cast<int>(i)};
        for (const auto& b : bindings_.buttons[i].bindings) AddTargets(b, t);
        all_.push_back(t);
    }
    for (size_t i = 0; i < bindings_.keys.size(); ++i) {
        const Target t{Target::Kind::Key, static_cast<int>(i)};
        for (const auto& b : bindings_.keys[i].bindings) AddTargets(b, t);
        all_.push_back(t);
    }
    // A target bound twice to one input is recomputed once.
    auto dedupe = [](std::vector<Target>& v) {
        // Keeps the first of equal targets and the order. A button bound to one trigger at both
        // 0.5 and 0.9 is entered twice for that trigger, and one entry is enough, as Write looks
        // at all its bindings anyway.
        std::vector<Target> out;
        for (const Target& t : v)
            if (std::none_of(out.begin(), out.end(), [&](const Target& o) { return o.kind == t.kind && o.index == t.index; }))
                out.push_back(t);
        v = std::move(out);
    };
    // The motion and wheel lists are not touched: there each entry adds its own scaled share, so
    // dropping one would change the sum.
    for (auto& v : byKey_) dedupe(v);
    for (auto& v : byMouse_) dedupe(v);
    for (auto& v : byPadButton_) dedupe(v);
    for (auto& v : byPadAxis_) dedupe(v);
}

// The code is used as an array index without a check here. Button and BindingOfId refuse names
// that SDL does not know, so an invalid code from a name does not get this far.
void SdlInputDevices::AddTargets(const ButtonBinding& b, Target t) {
    const auto code = static_cast<size_t>(b.code);
    switch (b.kind) {
        case ButtonBinding::Kind::Key: byKey_[code].push_back(t); break;
        case ButtonBinding::Kind::MouseButton: byMouse_[code].push_back(t); break;
        case ButtonBinding::Kind::ControllerButton: byPadButton_[code].push_back(t); break;
        case ButtonBinding::Kind::ControllerAxis: byPadAxis_[code].push_back(t); break;
    }
}

// Answers from the recorded state, not by asking SDL. All controllers count together, so a button
// pressed on one of them is enough.
bool SdlInputDevices::Held(const ButtonBinding& b) const {
    const auto code = static_cast<size_t>(b.code);
    switch (b.kind) {
        case ButtonBinding::Kind::Key: return keys_[code];
        case ButtonBinding::Kind::MouseButton: return mouse_[code];
        case ButtonBinding::Kind::ControllerButton:
            return std::any_of(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.buttons[code]; });
        case ButtonBinding::Kind::ControllerAxis:
            return std::any_of(pads_.begin(), pads_.end(), [&](const Pad& p) {
                // The sign of the threshold gives the direction: at 0.5 a reading of 0.7 is held
                // and 0.3 is not, while at -0.5 a reading of -0.7 is held.
                return b.threshold > 0 ? p.axes[code] >= b.threshold : p.axes[code] <= b.threshold;
            });
    }
    return false;
}

float SdlInputDevices::Value(const AxisBinding& b) const {
    switch (b.kind) {
        case AxisBinding::Kind::Buttons: {
            const bool neg = std::any_of(b.negative.begin(), b.negative.end(), [&](const ButtonBinding& x) { return Held(x); });
            const bool pos = std::any_of(b.positive.begin(), b.positive.end(), [&](const ButtonBinding& x) { return Held(x); });
            // Both sides held give 1 - 1 = 0, and the negative side alone gives -1.
            return (pos ? 1.f : 0.f) - (neg ? 1.f : 0.f);
        }
        case AxisBinding::Kind::ControllerAxis: {
            float best = 0;
            for (const Pad& p : pads_) {
                float v = p.axes[static_cast<size_t>(b.axis)];
                if (b.invert) v = -v;
                // The dead zone cuts without rescaling: at 0.2 a reading of 0.19 becomes 0, while
                // 0.25 stays 0.25.
                if (std::abs(v) < b.deadzone) v = 0;
                // The controller pushed furthest wins and keeps its sign, so 0.3 on one and -0.8
                // on another give -0.8. On a tie the earlier one stays.
                if (std::abs(v) > std::abs(best)) best = v;
            }
            return best;
        }
        case AxisBinding::Kind::Mouse: return 0;  // motion goes straight to the input state
    }
    return 0;
}

// Works the value out from all bindings of the target, not from the event that led here. Letting
// go of one of two held keys therefore leaves their button held.
void SdlInputDevices::Write(Target t) {
    const SdlEventHandler* self = this;
    const auto i = static_cast<size_t>(t.index);
    switch (t.kind) {
        case Target::Kind::Axis: {
            const auto& axis = bindings_.axes[i];
            float best = 0;
            for (const auto& b : axis.bindings) {
                const float v = Value(b);
                // The strongest binding wins and nothing is summed: a held key at 1 and a stick at
                // 0.4 give 1, not 1.4.
                if (std::abs(v) > std::abs(best)) best = v;
            }
            if (InputState* input = detail::context().input) input->SetAxis(self, axis.name, best);
            break;
        }
        case Target::Kind::Button: {
            const auto& button = bindings_.buttons[i];
            const bool held = std::any_of(button.bindings.begin(), button.bindings.end(), [&](const ButtonBinding& b) { return Held(b); });
            if (InputState* input = detail::context().input) input->SetButton(self, button.name, held);
            break;
        }
        case Target::Kind::Key: {
            const auto& key = bindings_.keys[i];
            const bool held = std::any_of(key.bindings.begin(), key.bindings.end(), [&](const ButtonBinding& b) { return Held(b); });
            if (InputState* s = State()) s->SetKey(key.key, held);
            break;
        }
    }
}

void SdlInputDevices::Refresh(const std::vector<Target>& targets) {
    for (const Target& t : targets) Write(t);
}

void SdlInputDevices::RefreshAll() { Refresh(all_); }

// Finds the pad with this instance id or adds an empty one, so an axis or button event has
// somewhere to go even before the controller is opened. Use the reference at once, as adding or
// erasing a pad may move the others.
SdlInputDevices::Pad& SdlInputDevices::PadFor(SDL_JoystickID id) {
    for (Pad& p : pads_)
        if (p.id == id) return p;
    pads_.push_back(Pad{});
    pads_.back().id = id;
    return pads_.back();
}

void SdlInputDevices::OpenController(int deviceIndex) {
    // A joystick that SDL has no controller mapping for is passed over.
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* gc = SDL_GameControllerOpen(deviceIndex);
    if (!gc) {
        Debug::LogWarning(std::string("input: cannot open controller: ") + SDL_GetError());
        return;
    }
    // The device index is only a place in SDL's current list and can change; later events carry
    // the instance id, so pads are filed under that.
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
    Pad& pad = PadFor(id);
    if (pad.handle) {  // already open (SDL reports controllers present at start once more)
        // SDL counts the opens of one controller, so this gives back the extra one and the first
        // handle stays usable.
        SDL_GameControllerClose(gc);
        return;
    }
    pad.handle = gc;
    const char* name = SDL_GameControllerName(gc);
    Debug::Log(std::string("input: controller connected: ") + (name ? name : "unnamed"));
}

void SdlInputDevices::CloseController(SDL_JoystickID id) {
    auto it = std::find_if(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.id == id; });
    if (it == pads_.end()) return;
    if (it->handle) {
        // The name is asked for before the close, after which the handle may no longer be used.
        const char* name = SDL_GameControllerName(it->handle);
        Debug::Log(std::string("input: controller disconnected: ") + (name ? name : "unnamed"));
        SDL_GameControllerClose(it->handle);
    }
    // The pad has to be gone before the refresh, or Held and Value would still count what was
    // pressed on it.
    pads_.erase(it);
    // Whatever it held is let go.
    for (const auto& list : byPadButton_) Refresh(list);
    for (const auto& list : byPadAxis_) Refresh(list);
}

// The recorded state is cleared first, so that the refresh finds nothing held and writes every
// target in all_ at rest. The controllers themselves stay open.
void SdlInputDevices::ReleaseAll() {
    keys_.fill(false);
    mouse_.fill(false);
    for (Pad& p : pads_) {
        p.axes.fill(0);
        p.buttons.fill(false);
    }
    RefreshAll();
    // HandleEvent sets the engine's mouse buttons 0 to 2 directly and not through a target, so
    // RefreshAll does not reach them.
    if (InputState* s = State())
        for (int b = 0; b < 3; ++b) s->SetMouseButton(b, false);
}

void SdlInputDevices::SetWindowSize(Vector2 points, Vector2 pixels) {
    windowPoints_ = points;
    windowPixels_ = pixels;
    // ToPixels divides by the width in points, so the size counts as known only when all four
    // numbers are above zero.
    windowKnown_ = points.x > 0 && points.y > 0 && pixels.x > 0 && pixels.y > 0;
}

void SdlInputDevices::UpdateWindowSize(Uint32 windowId) {
    // HandleEvent passes 0 when the size is already known; SDL gives no window that id.
    if (windowId == 0) return;
    SDL_Window* w = SDL_GetWindowFromID(windowId);
    if (!w) return;
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    SDL_GetWindowSizeInPixels(w, &pw, &ph);
    SetWindowSize({static_cast<float>(ww), static_cast<float>(wh)}, {static_cast<float>(pw), static_cast<float>(ph)});
}

// Goes from SDL's points, with y counted down from the top, to pixels with y counted up from the
// bottom. For a window of 800 by 600 points and 1600 by 1200 pixels k is 2, so (100, 50) becomes
// (200, 1100). The factor comes from the width and serves both directions.
Vector2 SdlInputDevices::ToPixels(float x, float y) const {
    if (!windowKnown_) return {x, y};
    const float k = windowPixels_.x / windowPoints_.x;
    return {x * k, windowPixels_.y - y * k};
}

// SDL gives fingers as 0..1 across the window with y downwards. In 1600 by 1200 pixels, (0.25,
// 0.25) becomes (400, 900). Until the window size is known, the engine's screen size takes its
// place.
Vector2 SdlInputDevices::NormalizedToPixels(float x, float y) const {
    Vector2 size = windowPixels_;
    if (!windowKnown_)
        if (Engine* e = detail::context().engine) size = e->screenSize();
    return {x * size.x, (1 - y) * size.y};
}

// Maps SDL's finger ids, which can be large numbers, to small slots. A slot freed by a lifted
// finger goes to the next new one: with slots 0 and 1 in use, lifting 0 gives the next finger 0
// again. Only a finger going down may create a slot; a finger not known gives -1.
int SdlInputDevices::FingerSlot(SDL_FingerID finger, bool create) {
    for (size_t i = 0; i < fingers_.size(); ++i)
        if (fingers_[i].used && fingers_[i].id == finger) return static_cast<int>(i);
    if (!create) return -1;
    for (size_t i = 0; i < fingers_.size(); ++i)
        if (!fingers_[i].used) {
            fingers_[i] = {true, finger};
            return static_cast<int>(i);
        }
    fingers_.push_back({true, finger});
    return static_cast<int>(fingers_.size() - 1);
}

void SdlInputDevices::HandleEvent(const SDL_Event& e) {
    // A waiting capture sees each event first, and what it takes is neither recorded nor passed to
    // a target.
    if (capture_ == CaptureState::Waiting && Capture(e)) return;
    InputState* state = State();
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // The system's repeats of a held key change nothing, so they are dropped before they
            // count as use of the device.
            if (e.key.repeat) return;
            const auto code = static_cast<size_t>(e.key.keysym.scancode);
            if (code >= keys_.size()) return;
            if (state && e.type == SDL_KEYDOWN) state->SetLastDevice(InputDevice::KeyboardMouse);
            // Recorded before the refresh, since Held reads keys_; the other order would write the
            // old state.
            keys_[code] = e.type == SDL_KEYDOWN;
            Refresh(byKey_[code]);
            return;
        }
        case SDL_MOUSEMOTION: {
            // The window is asked only until its size is known; later changes arrive as window
            // events.
            UpdateWindowSize(windowKnown_ ? 0 : e.motion.windowID);
            if (state) state->SetMousePosition(ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            if (e.motion.which == SDL_TOUCH_MOUSEID || !state) return;  // a finger turns the view through the look pad
            if (e.motion.xrel != 0 || e.motion.yrel != 0) state->SetLastDevice(InputDevice::KeyboardMouse);
            // A free pointer is moving towards a button, not aiming: only a locked one turns the view.
            if (!cursorLocked_) return;
            const float k = sensitivity_;
            for (const Motion& m : motionX_)
                state->AddAxis(bindings_.axes[static_cast<size_t>(m.axis)].name, static_cast<float>(e.motion.xrel) * m.scale * k);
            // SDL counts yrel downwards, so it is negated to make up positive. Ten pixels up is a
            // yrel of -10, which with a scale of 0.1 and a sensitivity of 2 adds 2.
            for (const Motion& m : motionY_)
                state->AddAxis(bindings_.axes[static_cast<size_t>(m.axis)].name, -static_cast<float>(e.motion.yrel) * m.scale * k);
            return;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            UpdateWindowSize(windowKnown_ ? 0 : e.button.windowID);
            if (state) {
                state->SetMousePosition(ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                if (int b = EngineMouseButton(e.button.button); b >= 0) state->SetMouseButton(b, down);
            }
            // By this point a mouse event that SDL made from a touch has moved the pointer and set
            // the engine's mouse button, but it goes on to no binding.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button >= mouse_.size()) return;
            if (state && down) state->SetLastDevice(InputDevice::KeyboardMouse);
            // Only the press is tested. A release goes through even over the UI, so a button
            // pressed elsewhere and let go there does not stay held.
            if (down && e.button.button == SDL_BUTTON_LEFT && capturedByUi_ && capturedByUi_(-1)) return;  // a click on a UI button is the UI's
            mouse_[e.button.button] = down;
            Refresh(byMouse_[e.button.button]);
            return;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID || !state) return;
            state->SetLastDevice(InputDevice::KeyboardMouse);
            // preciseY carries parts of a notch, as smooth wheels and touchpads send them. A
            // flipped direction is turned back, so that away from the user stays positive. The
            // sensitivity is not applied to the wheel.
            float notches = e.wheel.preciseY;
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            for (const Motion& m : wheel_) state->AddAxis(bindings_.axes[static_cast<size_t>(m.axis)].name, notches * m.scale);
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            UpdateWindowSize(windowKnown_ ? 0 : e.tfinger.windowID);
            const int slot = FingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (slot < 0 || !state) return;
            const Vector2 p = NormalizedToPixels(e.tfinger.x, e.tfinger.y);
            if (e.type == SDL_FINGERDOWN) {
                state->SetLastDevice(InputDevice::Touch);
                state->BeginTouch(slot, p);
            } else if (e.type == SDL_FINGERMOTION) {
                state->MoveTouch(slot, p);
            } else {
                state->EndTouch(slot, p);
                // Freed after EndTouch has used the slot number, so the next finger down can take
                // it.
                fingers_[static_cast<size_t>(slot)].used = false;
            }
            return;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // In this event the number is a device index; in the removal below it is an instance
            // id. The two must not be mixed up.
            OpenController(e.cdevice.which);
            return;
        case SDL_CONTROLLERDEVICEREMOVED:
            CloseController(e.cdevice.which);
            return;
        case SDL_CONTROLLERAXISMOTION: {
            if (e.caxis.axis >= SDL_CONTROLLER_AXIS_MAX) return;
            PadFor(e.caxis.which).axes[e.caxis.axis] = AxisValue(e.caxis.value);
            // A resting stick drifts a little; a push is use.
            if (state && std::abs(AxisValue(e.caxis.value)) > 0.5f) state->SetLastDevice(InputDevice::Controller);
            Refresh(byPadAxis_[e.caxis.axis]);
            return;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            if (e.cbutton.button >= SDL_CONTROLLER_BUTTON_MAX) return;
            PadFor(e.cbutton.which).buttons[e.cbutton.button] = e.type == SDL_CONTROLLERBUTTONDOWN;
            if (state && e.type == SDL_CONTROLLERBUTTONDOWN) state->SetLastDevice(InputDevice::Controller);
            Refresh(byPadButton_[e.cbutton.button]);
            return;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                ReleaseAll();  // keys let go while another window had focus must not stay held
            } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) {
                // Moving to another display can change the size in pixels while the size in points
                // stays, so both events lead to a new query.
                UpdateWindowSize(e.window.windowID);
            }
            return;
        default:
            return;
    }
}

// Takes over what the engine wants: the sensitivity for the motion events that follow, and the
// cursor lock. SDL is asked only when the wanted lock differs from the last one requested.
void SdlInputDevices::PollInput(InputState& state) {
    if (!namesPublished_) PublishControlNames(state);
    sensitivity_ = Input::mouseSensitivity();
    const bool want = Cursor::locked();
    if (want == cursorLocked_) return;
    // Set before the call and kept if the call fails, so a failure is not tried again at every
    // poll. HandleEvent goes by this flag, not by what SDL managed to do.
    cursorLocked_ = want;
    if (SDL_SetRelativeMouseMode(want ? SDL_TRUE : SDL_FALSE) != 0 && !cursorFailureLogged_) {
        cursorFailureLogged_ = true;
        Debug::LogWarning(std::string("input: cannot lock the mouse cursor: ") + SDL_GetError());
    }
    if (want) {
        // Motion still queued from before the lock was made while the pointer was free.
        SDL_FlushEvent(SDL_MOUSEMOTION);
        return;
    }
    // Freed for a dialog: the pointer comes back in the middle of the window, never over a
    // button it happened to be left on while hidden.
    SDL_Window* window = SDL_GetMouseFocus();
    // The pointer may be outside the window, so keyboard focus is the second choice. With neither
    // there is no window to move it in.
    if (!window) window = SDL_GetKeyboardFocus();
    if (!window) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_WarpMouseInWindow(window, w / 2, h / 2);
    // Written at once, so that the position is already right before the warp's own motion event is
    // handled.
    state.SetMousePosition(ToPixels(static_cast<float>(w / 2), static_cast<float>(h / 2)));
}

// ---- the player's controls ------------------------------------------------------------------

// Every index built again from the bindings as they now stand; what is held drives them at once.
void SdlInputDevices::Rebuild() {
    // Emptied first because Index only appends. keys_, mouse_ and pads_ are left as they are,
    // which lets the refresh carry a key that is still held over to its new target.
    for (auto& v : byKey_) v.clear();
    for (auto& v : byMouse_) v.clear();
    for (auto& v : byPadButton_) v.clear();
    for (auto& v : byPadAxis_) v.clear();
    all_.clear();
    motionX_.clear();
    motionY_.clear();
    wheel_.clear();
    Index();
    RefreshAll();
    if (InputState* s = State()) PublishControlNames(*s);
}

// Saves only what differs from defaults_, so names the player left alone go on following the
// game's file. Without differences the member is removed, not stored as {}.
void SdlInputDevices::KeepPlayerControls() {
    const nlohmann::json changes = bindings_.OverridesOver(defaults_);
    if (changes.empty())
        PlayerSettings::Remove(kControlsMember);
    else
        PlayerSettings::SetJson(kControlsMember, changes.dump());
}

// Side 0 asks about a button, and a positive or negative side about that half of an axis. A name
// that does not exist gives an empty list.
std::vector<Control> SdlInputDevices::Bound(const ControlTarget& target) const {
    // Sticks and mouse motion are gathered apart and added at the end, so the controls that can be
    // changed come first.
    std::vector<Control> out, fixed;
    if (target.side == 0) {
        for (const auto& button : bindings_.buttons)
            if (button.name == target.name)
                for (const ButtonBinding& b : button.bindings) out.push_back(ControlOf(b));
        return out;
    }
    for (const auto& axis : bindings_.axes) {
        if (axis.name != target.name) continue;
        for (const AxisBinding& b : axis.bindings) {
            if (b.kind == AxisBinding::Kind::Buttons) {
                for (const ButtonBinding& x : target.side > 0 ? b.positive : b.negative) out.push_back(ControlOf(x));
            } else {
                // These ids only tell controls apart: BindingOfId does not read them, and Bind
                // skips such controls by their fixed flag.
                const std::string id = b.kind == AxisBinding::Kind::Mouse ? "mousemotion" : "stick:" + std::to_string(b.axis);
                fixed.push_back({id, ControlText(b, target.side), DeviceOf(b), true});
            }
        }
    }
    out.insert(out.end(), fixed.begin(), fixed.end());
    return out;
}

// A control the target already has keeps its options (a trigger's threshold); a new one reads
// as its id says.
void SdlInputDevices::Bind(const ControlTarget& target, const std::vector<Control>& controls) {
    auto resolve = [&](const std::vector<ButtonBinding>& had) {
        std::vector<ButtonBinding> out;
        for (const Control& c : controls) {
            if (c.fixed) continue;
            auto same = std::find_if(had.begin(), had.end(), [&](const ButtonBinding& b) { return ControlOf(b).id == c.id; });
            ButtonBinding b;
            // A trigger that had a threshold of 0.3 keeps it, while one that is new to the target
            // gets 0.5 from BindingOfId. An id that cannot be read is skipped.
            if (same != had.end())
                b = *same;
            else if (!BindingOfId(c.id, b))
                continue;
            // A control given twice is taken once, in its first place. The order matters, as the
            // first one of a device is named in hints.
            if (std::none_of(out.begin(), out.end(), [&](const ButtonBinding& o) { return ControlOf(o).id == c.id; })) out.push_back(b);
        }
        return out;
    };
    bool found = false;
    if (target.side == 0) {
        for (auto& button : bindings_.buttons)
            if (button.name == target.name) {
                button.bindings = resolve(button.bindings);
                found = true;
            }
    } else {
        for (auto& axis : bindings_.axes) {
            // An axis driven by the mouse cannot hold keys as well, so it is passed over, and a
            // request for it ends in the warning below.
            if (axis.name != target.name || axis.motion) continue;
            found = true;
            // The first key-driven binding takes the side; any other one gives it up.
            bool first = true;
            for (AxisBinding& b : axis.bindings) {
                if (b.kind != AxisBinding::Kind::Buttons) continue;
                auto& side = target.side > 0 ? b.positive : b.negative;
                // With W and S in one binding and the arrow keys in another, setting the positive
                // side puts the whole list in the first and empties that side of the second. The
                // negative sides stay. Bound joins these bindings into one list, so one of them
                // can hold it all.
                side = first ? resolve(side) : std::vector<ButtonBinding>{};
                first = false;
            }
            // Still true when the axis has only controller axes: a key binding is then put in
            // front, with its other side empty. The insertion waits until the loop is over, as it
            // would invalidate the loop's references.
            if (first) {
                AxisBinding b;
                (target.side > 0 ? b.positive : b.negative) = resolve({});
                axis.bindings.insert(axis.bindings.begin(), b);
            }
        }
    }
    if (!found) {
        Debug::LogWarning("input: no binding named \"" + target.name + "\" to change");
        return;
    }
    Rebuild();
    KeepPlayerControls();
}

void SdlInputDevices::ResetAll() {
    // The saved member can simply be removed, because the bindings now equal defaults_ and there
    // is no difference to keep.
    bindings_ = defaults_;
    Rebuild();
    PlayerSettings::Remove(kControlsMember);
}

// A capture goes from Off to Waiting, then to Pressed or Canceled, and back to Off through
// TakeCapture. Starting anew drops a result that has not been taken.
void SdlInputDevices::BeginCapture(InputDevice device) {
    capture_ = CaptureState::Waiting;
    captureDevice_ = device;
}

void SdlInputDevices::CancelCapture() {
    // A result that is already in stays and can still be taken.
    if (capture_ == CaptureState::Waiting) capture_ = CaptureState::Off;
}

// Can be called again and again while waiting, which changes nothing. A result is handed out once,
// and pressed is written only when there is one.
CaptureState SdlInputDevices::TakeCapture(Control& pressed) {
    const CaptureState s = capture_;
    if (s == CaptureState::Pressed) pressed = captured_;
    if (s == CaptureState::Pressed || s == CaptureState::Canceled) capture_ = CaptureState::Off;
    return s;
}

void SdlInputDevices::Captured(const ButtonBinding& b) {
    captured_ = ControlOf(b);
    // Leaving Waiting ends the special handling, so the release of the same control goes through
    // HandleEvent as usual and finds nothing held by it.
    capture_ = CaptureState::Pressed;
}

// While listening, the presses (and their releases) of keys, mouse buttons and controller buttons
// are the capture's: they drive nothing, nor does the UI see the mouse's. Motion goes on as usual.
bool SdlInputDevices::Capture(const SDL_Event& e) {
    // Any device other than keyboard and mouse means listening to controllers.
    const bool keyboard = captureDevice_ == InputDevice::KeyboardMouse;
    switch (e.type) {
        case SDL_KEYDOWN:
            if (e.key.repeat) return true;
            // Escape cancels whichever device is listened for, so it cannot be captured itself.
            // Back on a controller does the same below.
            if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE)
                capture_ = CaptureState::Canceled;
            else if (keyboard)
                Captured({ButtonBinding::Kind::Key, e.key.keysym.scancode});
            // Taken even while a controller is listened for, so a stray key drives nothing in the
            // meantime.
            return true;
        case SDL_KEYUP: return true;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID) return false;
            if (keyboard && e.button.button < mouse_.size()) Captured({ButtonBinding::Kind::MouseButton, e.button.button});
            return true;
        case SDL_MOUSEBUTTONUP: return e.button.which != SDL_TOUCH_MOUSEID;
        case SDL_CONTROLLERBUTTONDOWN:
            if (e.cbutton.button == SDL_CONTROLLER_BUTTON_BACK)
                capture_ = CaptureState::Canceled;
            else if (!keyboard && e.cbutton.button < SDL_CONTROLLER_BUTTON_MAX)
                Captured({ButtonBinding::Kind::ControllerButton, e.cbutton.button});
            return true;
        case SDL_CONTROLLERBUTTONUP: return true;
        case SDL_CONTROLLERAXISMOTION:
            // A trigger pulled past half way is a press; a stick is not a control to bind here.
            if (!keyboard && (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) &&
                AxisValue(e.caxis.value) >= 0.5f) {
                // Half way is a raw value of 16384, the first to give 0.5 or more. The default
                // threshold is the same, so a pull that is caught here would also count as held
                // once bound.
                Captured({ButtonBinding::Kind::ControllerAxis, e.caxis.axis});
                return true;
            }
            // Sticks and slight pulls go on to HandleEvent and drive their targets as before.
            return false;
        default: return false;
    }
}

}  // namespace engine
