#pragma once
// What engine::Controls reaches: the input devices that own the bindings (the desktop's SDL
// devices). Registered in the engine's context while they run.
#include "platform/engine/controls.h"

namespace engine {

class ControlsBackend {
public:
    virtual ~ControlsBackend() = default;
    virtual std::vector<Control> Bound(const ControlTarget& target) const = 0;
    virtual void Bind(const ControlTarget& target, const std::vector<Control>& controls) = 0;
    virtual void ResetAll() = 0;
    virtual void BeginCapture(InputDevice device) = 0;
    virtual void CancelCapture() = 0;
    virtual CaptureState TakeCapture(Control& pressed) = 0;
};

}  // namespace engine
