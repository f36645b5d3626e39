#pragma once
// The two-phase bow shot of the bow levels: a draw meter fills over the bow's draw time, then a
// breath meter empties over its hold time while the two crosshair pins turn apart; when the breath
// is gone the shot is released for the player. One per level scene, on an object that is active
// exactly while a bow shot is drawn or held (the bow's aiming display).
#include "platform/engine.h"

namespace quiver {

class InputControl;

class Breath : public engine::Component {
public:
    // The level's Breath, from its creation on. Whether its object is active tells others that a
    // shot is being drawn or held.
    static inline engine::Ref<Breath> instance;

    engine::GameObject* breathObject = nullptr;  // breath meter panel
    engine::Image* breathFiller = nullptr;       // breath left, 1 = full
    engine::GameObject* FillerObject = nullptr;  // draw meter panel
    engine::Image* fillerImg = nullptr;          // draw progress
    engine::RectTransform* pinLeft = nullptr;    // crosshair pins, each with an Image on its object
    engine::RectTransform* pinRight = nullptr;
    InputControl* inputControl = nullptr;        // receives the forced release

    bool shouldStartCrossHair = false;  // the draw is complete; the hold may begin

    // Degrees each pin turns over the whole hold.
    static constexpr float kPinSweep = 120;
    // The breath meter appears this long after the draw began, and the hold never starts earlier.
    static constexpr double kHoldDelay = 0.75;
    // Held breath steadies the aim: while the breath meter runs, the zoomed view's sway is the
    // player's setting (degrees, 0..1) instead of the kit's, small enough to stay on a head.
    static constexpr const char* kHoldSwayMember = "aimSway";
    static constexpr float kDefaultHoldSway = 0.04f;
    static float HoldSway();

    Breath() { instance = this; }

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine BreathingManagement();
    engine::Routine FillerManager();
    engine::Routine PinLeft();
    engine::Routine PinRight();
    engine::Routine TurnPin(engine::RectTransform* pin, float direction);

    void SteadyAim(bool steady);

    engine::RoutineId filler_ = 0;
    float kitSway_ = -1;  // the sway the hold replaced, until the draw ends
};

}  // namespace quiver
