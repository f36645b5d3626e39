/*
 * Lists and changes the controls behind each player action. ControlsOf merges what an action's
 * targets have bound on one device; Rebind edits that list, writes it to all the action's targets,
 * then takes the pressed control away from other actions. The bindings are held by Controls, so
 * each call reads them afresh. Fixed controls are listed but never passed to Bind.
 */
#include "progression/control_rebinding.h"

#include <algorithm>

namespace quiver::control_rebinding {

using namespace engine;

namespace {

bool Has(const std::vector<Control>& list, const Control& c) { return std::find(list.begin(), list.end(), c) != list.end(); }

// The target's rebindable controls on other devices than `device`.
std::vector<Control> OtherDevices(const ControlTarget& target, InputDevice device) {
    std::vector<Control> out;
    for (const Control& c : Controls::Bound(target))
        if (!c.fixed && c.device != device) out.push_back(c);
    return out;
}

}  // namespace

const std::vector<ControlAction>& Actions() {
    static const std::vector<ControlAction> actions = {
        {"SHOOT", {{"Fire"}, {"Fire1"}}},
        {"ZOOM", {{"Zoom"}}},
        {"WALK FORWARD", {{"Forward"}, {"Joystick Move Y", 1}}},
        {"WALK BACK", {{"Back"}, {"Joystick Move Y", -1}}},
        {"WALK LEFT", {{"Left"}, {"Joystick Move X", -1}}},
        {"WALK RIGHT", {{"Right"}, {"Joystick Move X", 1}}},
        {"SPRINT", {{"Sprint"}}},
    };
    return actions;
}

std::vector<Control> ControlsOf(const ControlAction& action, InputDevice device) {
    std::vector<Control> rebindable, fixed;
    for (const ControlTarget& t : action.targets)
        for (const Control& c : Controls::Bound(t)) {
            if (c.device != device) continue;
            std::vector<Control>& list = c.fixed ? fixed : rebindable;
            // Targets of one action can share a control, as Fire and Fire1 may, so it is listed
            // once.
            if (!Has(list, c)) list.push_back(c);
        }
    rebindable.insert(rebindable.end(), fixed.begin(), fixed.end());
    return rebindable;
}

std::string Rebind(const ControlAction& action, const std::optional<Control>& replaced, const Control& pressed) {
    std::vector<Control> controls;
    for (const Control& c : ControlsOf(action, pressed.device))
        if (!c.fixed) controls.push_back(c);
    const bool had = Has(controls, pressed);
    // With A and B bound, replacing A by a new C gives C, B, keeping the position; with nothing to
    // replace, or a control no longer in the list, C is appended: A, B, C.
    auto at = replaced ? std::find(controls.begin(), controls.end(), *replaced) : controls.end();
    if (at != controls.end() && had)
        controls.erase(at);  // already bound here: only the replaced one goes
    else if (at != controls.end())
        *at = pressed;
    else if (!had)
        controls.push_back(pressed);
    for (const ControlTarget& t : action.targets) {
        // Each target keeps its own controls on other devices, but on the pressed device all
        // targets receive the same list, even if they differed before.
        std::vector<Control> list = OtherDevices(t, pressed.device);
        list.insert(list.end(), controls.begin(), controls.end());
        Controls::Bind(t, list);
    }
    std::string takenFrom;
    for (const ControlAction& other : Actions()) {
        if (other.label == action.label) continue;
        for (const ControlTarget& t : other.targets) {
            std::vector<Control> list;
            for (const Control& c : Controls::Bound(t))
                if (!c.fixed) list.push_back(c);
            if (!Has(list, pressed)) continue;
            std::erase(list, pressed);
            Controls::Bind(t, list);
            // If several actions held the control, all lose it but only the last label is
            // returned; empty means none did.
            takenFrom = other.label;
        }
    }
    return takenFrom;
}

}  // namespace quiver::control_rebinding
