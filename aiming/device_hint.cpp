/*
 * Writes the label's wording for the last used device, on activation and when that device changes.
 * Refresh asks WordingFor for the text, which picks a wording and has Expand fill in the control
 * names. An empty result from Expand means the touch wording is shown.
 */
#include "aiming/device_hint.h"

#include "platform/engine/ui_null_safe.h"

namespace quiver {

using engine::Input;
using engine::InputDevice;

// Copies the text between placeholders unchanged; an unclosed brace ends the scan and the rest is
// copied as written.
std::string DeviceHint::Expand(const std::string& wording, InputDevice device) {
    std::string out;
    size_t at = 0;
    while (at < wording.size()) {
        const size_t open = wording.find('{', at);
        if (open == std::string::npos) break;
        const size_t close = wording.find('}', open);
        if (close == std::string::npos) break;
        out.append(wording, at, open - at);
        std::string name = wording.substr(open + 1, close - open - 1);
        int side = 0;
        // A trailing sign is cut off and becomes the side: "{Joystick Move Y+}" looks up "Joystick
        // Move Y" with side 1.
        if (!name.empty() && (name.back() == '+' || name.back() == '-')) {
            side = name.back() == '+' ? 1 : -1;
            name.pop_back();
        }
        const std::string control = Input::ControlName(name, device, side);
        if (control.empty()) return {};
        out += control;
        at = close + 1;
    }
    out.append(wording, at, std::string::npos);
    return out;
}

std::string DeviceHint::WordingFor(InputDevice device) const {
    const std::string& own = device == InputDevice::KeyboardMouse ? keyboardMouse
                             : device == InputDevice::Controller  ? controller
                                                                  : touch;
    // The touch wording is returned without Expand, so braces in it would show literally.
    if (own.empty() || device == InputDevice::None || device == InputDevice::Touch) return touch;
    const std::string named = Expand(own, device);
    return named.empty() ? touch : named;
}

void DeviceHint::OnEnable() { Refresh(Input::lastDevice()); }

// Rewritten only when the device changes: a hint reads the same from frame to frame.
void DeviceHint::Update() {
    const InputDevice device = Input::lastDevice();
    if (!written_ || device != shown_) Refresh(device);
}

void DeviceHint::Refresh(InputDevice device) {
    shown_ = device;
    written_ = true;
    SetText(text, WordingFor(device));
}

}  // namespace quiver
