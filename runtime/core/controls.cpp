// The Controls facade: the devices' bindings, or nothing at all without them.
#include "platform/engine/controls.h"

#include "runtime/core/context.h"
#include "runtime/core/controls_backend.h"

namespace engine {
namespace {
// Looked up on every call instead of being kept, because the context holds the backend only while
// the devices run.
ControlsBackend* backend() { return detail::context().controls; }
}  // namespace

bool Controls::available() { return backend() != nullptr; }

std::vector<Control> Controls::Bound(const ControlTarget& target) {
    // Without devices nothing is bound, so callers get an empty list and need not ask available()
    // first.
    return backend() ? backend()->Bound(target) : std::vector<Control>{};
}

void Controls::Bind(const ControlTarget& target, const std::vector<Control>& controls) {
    // Without devices the request is dropped silently, as in the other setters below.
    if (backend()) backend()->Bind(target, controls);
}

void Controls::ResetAll() {
    if (backend()) backend()->ResetAll();
}

void Controls::BeginCapture(InputDevice device) {
    if (backend()) backend()->BeginCapture(device);
}

void Controls::CancelCapture() {
    if (backend()) backend()->CancelCapture();
}

// When this returns Off for lack of a backend, pressed is left as the caller passed it.
CaptureState Controls::TakeCapture(Control& pressed) { return backend() ? backend()->TakeCapture(pressed) : CaptureState::Off; }

}  // namespace engine
