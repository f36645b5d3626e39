#pragma once
// The actions a player rebinds on the settings screen and what a rebinding does to the bindings.
// An action drives one or more targets (shooting is the level's "Fire" and the duel's "Fire1";
// walking forward is the "Forward" button and the move axis's positive side): on each device every
// target of an action has the same controls, and one control belongs to one action at most, so a
// control given to an action is taken from the action that had it.
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/controls.h"

namespace quiver {

struct ControlAction {
    std::string label;  // "SHOOT"
    std::vector<engine::ControlTarget> targets;
};

namespace control_rebinding {

// The actions the screen lists, in its order.
const std::vector<ControlAction>& Actions();

// The action's controls on a device: every rebindable control of its targets (first seen first),
// then the fixed ones (a stick).
std::vector<engine::Control> ControlsOf(const ControlAction& action, engine::InputDevice device);

// Puts `pressed` in the place of `replaced` (or after the others where there is none) on every
// target of the action, and takes it from every other action. Returns the label of the action it
// was taken from, or empty.
std::string Rebind(const ControlAction& action, const std::optional<engine::Control>& replaced, const engine::Control& pressed);

}  // namespace control_rebinding
}  // namespace quiver
