#pragma once
// A hint worded for the device in the player's hands: a touch screen, a mouse and keyboard, or a
// controller. A wording names controls as the player has them bound: "{Fire}" is the control bound
// to the button "Fire", "{Joystick Move Y+}" the one that pushes that axis positive ("-" negative).
// Where a device has no wording of its own, or names a control its bindings lack, the touch
// wording stands.
#include <string>

#include "platform/engine.h"

namespace quiver {

class DeviceHint : public engine::Component {
public:
    engine::Text* text = nullptr;  // the hint's label
    std::string touch, keyboardMouse, controller;

    // The wording for a device with its controls named; empty when a named control is unbound.
    static std::string Expand(const std::string& wording, engine::InputDevice device);
    std::string WordingFor(engine::InputDevice device) const;

    void OnEnable() override;
    void Update() override;

private:
    void Refresh(engine::InputDevice device);

    engine::InputDevice shown_ = engine::InputDevice::None;
    bool written_ = false;
};

}  // namespace quiver
