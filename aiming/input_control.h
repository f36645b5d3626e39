#pragma once
// The player's input reader: every frame it turns the named axes and buttons (on-screen controls,
// keyboard, mouse, controller) into the flat state the first-person kit reads. On top of the plain
// mapping: dead zones, the look stick's response curve, the aim zoom that follows the fire control,
// the zoom slider, and the forced release the breath meter asks for.
#include "platform/engine.h"
#include "platform/fpskit.h"

namespace quiver {

class InputControl : public fps::PlayerInput {
public:
    fps::Player* fpsPlayer = nullptr;    // the kit's player on this object, taken at start
    float deadzone = 0.2f;               // radial, for the move and look sticks
    bool SwipeEnabled = true;            // look input applies even when only one mouse axis moves
    engine::GameObject* slider = nullptr;  // zoom slider, shown while the fire control is held
    bool overrideFire = false;           // forced release asked for (by the breath meter)
    static constexpr float kForcedReleaseSeconds = 1;  // game time a forced release lasts
    // While drawing, the wheel moves the zoom slider this far (0..1 over its range) per unit of
    // "Mouse Scroll Wheel": bound at 0.1 a notch, eight notches cross the whole range.
    float wheelZoomStep = 1.25f;
    // The zoomed field of view while "Zoom" (the right mouse button) is held, degrees: the
    // slider's closest.
    float closeZoomFOV = 10;
    // The player's inverted look, taken at start: the mouse, the look stick and the touch look pad
    // (which arrives as mouse motion) all turn the view up for down.
    bool invertLook = false;

    // The look stick's response curve for one axis: a·|a|, scaled to the frame time at 60 fps.
    static float AccelerateInput(float input);
    // Radial dead zone, rescaled so that movement starts from 0 at its edge.
    static engine::Vector2 ApplyDeadzone(engine::Vector2 v, float deadzone);

    // Bound to the zoom slider: slider 0 → 20°, 1 → 10° zoomed field of view.
    void SliderControl(float value);
    // Clears `overrideFire` 1 s of game time after it starts.
    engine::Routine DisableFireOverride();

    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void ReadFire();
    void ReadZoom();
    void ReadDpad(float axis, bool& positiveHold, bool& negativeHold, bool& positivePress, bool& negativePress,
                  bool& positiveLatch, bool& negativeLatch);
    fps::Weapon* CurrentWeapon() const;

    bool overrideClearPending_ = false;
    bool awaitFireRelease_ = false;  // the next draw needs a new press (after a forced release, or a dialog)
    bool pointerWasHeld_ = false;    // the level held the pointer on the last frame
    float sliderFOV_ = -1;           // the slider's field of view, kept while the close zoom is held
};

}  // namespace quiver
