#pragma once
// The on-screen controls: thumb sticks, a look pad and buttons, laid out as UI elements under a
// Canvas. They feed the same named axes and buttons as the keyboard, the mouse and game
// controllers, so the game reads "Joystick Move X" or "Fire" without caring which one moved it.
//
// A control follows one pointer: a finger whose touch began inside its rectangle, or the mouse
// pressed inside it while the cursor is free (not while it is locked for play, and not when a
// touch is down, since the window also reports a touch as a mouse press). Where controls overlap,
// a button wins over a stick and a stick over the look pad; the look pad also leaves presses on
// interactable UI buttons and sliders alone. Values written in a frame are read by the game in
// the next one, like every device's.
//
// While the player uses a mouse, keyboard or controller the controls are not drawn and take no
// mouse presses; a touch shows them again (Input::lastDevice).
#include <memory>
#include <string>

#include "platform/engine.h"

namespace touch {

// Base of the controls: tracks the pointer that pressed inside the RectTransform on the same
// object. A hidden or disabled control lets go of its pointer and its outputs.
class OnScreenControl : public engine::Component {
public:
    bool tracking() const { return pointer_ != kNoPointer; }
    engine::Vector2 pointerPosition() const { return last_; }  // screen pixels, origin lower left

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Whether a screen point (pixels) lies inside this control.
    bool Contains(engine::Vector2 screenPoint) const;

protected:
    virtual int priority() const = 0;  // higher wins where controls overlap
    virtual bool YieldsToUiButtons() const { return false; }
    virtual void OnPress(engine::Vector2 p) = 0;
    virtual void OnDrag(engine::Vector2 p, engine::Vector2 delta) = 0;
    virtual void OnRelease() = 0;
    // Screen pixels per canvas unit at this control.
    float PixelsPerUnit() const;

private:
    static constexpr int kNoPointer = -2, kMousePointer = -1;
    bool TryTake(int pointer, engine::Vector2 p);
    void LetGo();
    void ShowForDevice(bool shown);

    int pointer_ = kNoPointer;
    engine::Vector2 last_;
    bool shown_ = true;
};

// A thumb stick. Its deflection is the pointer's offset from the centre of its rectangle in units
// of the ring radius (half the shorter side), clamped to the unit circle: 0 at the centre, 1 on
// the ring and beyond it. Letting go returns it to 0.
class VirtualJoystick : public OnScreenControl {
public:
    std::string horizontalAxis = "Joystick Move X";
    std::string verticalAxis = "Joystick Move Y";
    engine::RectTransform* knob = nullptr;  // follows the deflection (anchored at the centre); optional

    engine::Vector2 value() const { return value_; }

protected:
    int priority() const override { return 1; }
    void OnPress(engine::Vector2 p) override { Deflect(p); }
    void OnDrag(engine::Vector2 p, engine::Vector2) override { Deflect(p); }
    void OnRelease() override;

private:
    void Deflect(engine::Vector2 p);
    void Write();
    engine::Vector2 value_;
};

// A look area: while a drag that began inside it lasts, its movement in canvas units times
// `sensitivity` is added to two named axes each frame, as mouse motion is.
class TouchPad : public OnScreenControl {
public:
    std::string horizontalAxis = "Mouse X";
    std::string verticalAxis = "Mouse Y";
    float sensitivity = 0.1f;

protected:
    int priority() const override { return 0; }
    bool YieldsToUiButtons() const override { return true; }
    void OnPress(engine::Vector2) override {}
    void OnDrag(engine::Vector2 p, engine::Vector2 delta) override;
    void OnRelease() override {}
};

// An on-screen button: the named button is held from a press on it until that finger (or the
// mouse button) lifts, wherever it has slid to. The Image on the same object, if any, shows
// `pressedColor` while held and `normalColor` otherwise.
class VirtualButton : public OnScreenControl {
public:
    std::string buttonName = "Fire";
    engine::Color normalColor{1, 1, 1, 0.45f};
    engine::Color pressedColor{1, 1, 1, 0.8f};

    bool held() const { return held_; }

protected:
    int priority() const override { return 2; }
    void OnPress(engine::Vector2) override { SetHeld(true); }
    void OnDrag(engine::Vector2, engine::Vector2) override {}
    void OnRelease() override { SetHeld(false); }

private:
    void SetHeld(bool held);
    bool held_ = false;
};

// Builders in the kit's own look (a ring with a knob, round translucent buttons). `anchor` is a
// point of the parent's rectangle (0..1 on each side); `position` the control's centre relative to
// it, in canvas units.
VirtualJoystick* CreateJoystick(engine::GameObject* parent, std::string name, engine::Vector2 anchor, engine::Vector2 position,
                                float diameter, std::string horizontalAxis = "Joystick Move X",
                                std::string verticalAxis = "Joystick Move Y");
// A look pad covering the part of the parent between the two anchor corners.
TouchPad* CreateTouchPad(engine::GameObject* parent, std::string name, engine::Vector2 anchorMin, engine::Vector2 anchorMax);
// A round button with an optional icon drawn on it.
VirtualButton* CreateButton(engine::GameObject* parent, std::string name, std::string buttonName, engine::Vector2 anchor,
                            engine::Vector2 position, float diameter, std::shared_ptr<const engine::Sprite> icon = nullptr);

}  // namespace touch
