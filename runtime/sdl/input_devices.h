#pragma once
// The keyboard, the mouse, game controllers (plugged in and out while running) and touch screens,
// mapped through the bindings onto the input state: named axes and buttons (shared with the
// on-screen controls through the input state's sources), the engine's keys, mouse buttons and position, and
// touches. Each event is applied as it arrives, so a tap shorter than a frame still counts.
//
// Positions are in drawable pixels with the origin at the lower left. A touch also arrives from
// SDL as a mouse press; that press moves the mouse position and button 0 (the game treats the
// start of a touch as a click) but never a binding, so a finger on the look pad does not fire.
//
// The bindings are the game's (content/input.json) with the player's changes over them, kept in
// the player's settings ("controls"); while they run these devices are the engine's Controls.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/engine/math.h"
#include "runtime/core/controls_backend.h"
#include "runtime/core/engine.h"
#include "runtime/sdl/input_bindings.h"
#include "runtime/sdl/sdl_events.h"

namespace engine {

class SdlInputDevices : public SdlEventHandler, public EngineSystem, public ControlsBackend {
public:
    // Reads the bindings and starts SDL's controller support; null with a one-line reason in
    // `error` when the bindings are broken.
    static std::unique_ptr<SdlInputDevices> Create(const std::string& bindingsPath, std::string& error);
    // Works on synthetic events alone: no SDL initialisation needed. The player's changes are
    // read over `bindings`; one that does not read is logged and left out.
    explicit SdlInputDevices(InputBindings bindings);
    static constexpr const char* kControlsMember = "controls";
    ~SdlInputDevices() override;
    SdlInputDevices(const SdlInputDevices&) = delete;
    SdlInputDevices& operator=(const SdlInputDevices&) = delete;

    void HandleEvent(const SDL_Event& event) override;
    // Applies the cursor lock (relative mouse mode) the game asked for and reads the mouse
    // sensitivity setting. Only a locked mouse turns the view; a freed one is put in the middle of
    // the window.
    void PollInput(InputState& state) override;

    // The player's setting: a factor on the bindings' mouse motion scale (Input::mouseSensitivity).
    static constexpr const char* kSensitivityMember = "mouseSensitivity";

    // Window size in points (mouse coordinates) and pixels (drawable). Read from the window that
    // an event names; tests without a window set it here.
    void SetWindowSize(Vector2 points, Vector2 pixels);
    // Asks whether a pointer's press belongs to the UI (a press that began on a button or slider,
    // and the event releasing it); such a mouse press drives no binding, so clicking the pause
    // button does not fire. The mouse is pointer -1.
    void SetUiCapture(std::function<bool(int64_t pointer)> capturedByUi) { capturedByUi_ = std::move(capturedByUi); }
    int controllerCount() const { return static_cast<int>(pads_.size()); }
    const InputBindings& bindings() const { return bindings_; }

    // ControlsBackend
    std::vector<Control> Bound(const ControlTarget& target) const override;
    void Bind(const ControlTarget& target, const std::vector<Control>& controls) override;
    void ResetAll() override;
    void BeginCapture(InputDevice device) override;
    void CancelCapture() override;
    CaptureState TakeCapture(Control& pressed) override;
    // While listening for a press, pointers are not the UI's either.
    bool capturing() const { return capture_ == CaptureState::Waiting; }

private:
    struct Target {
        enum class Kind { Axis, Button, Key } kind;
        int index;
    };
    struct Pad {
        SDL_JoystickID id = -1;
        SDL_GameController* handle = nullptr;  // null for a controller known only from its events
        std::array<float, SDL_CONTROLLER_AXIS_MAX> axes{};
        std::array<bool, SDL_CONTROLLER_BUTTON_MAX> buttons{};
    };
    struct Motion {
        int axis;  // into bindings_.axes
        float scale;
    };

    void Index();
    void Rebuild();
    void KeepPlayerControls();
    bool Capture(const SDL_Event& event);
    void Captured(const ButtonBinding& b);
    void PublishControlNames(InputState& state);
    void AddTargets(const ButtonBinding& b, Target t);
    void Refresh(const std::vector<Target>& targets);
    void RefreshAll();
    void Write(Target t);
    bool Held(const ButtonBinding& b) const;
    float Value(const AxisBinding& b) const;
    Pad& PadFor(SDL_JoystickID id);
    void OpenController(int deviceIndex);
    void CloseController(SDL_JoystickID id);
    void ReleaseAll();
    void UpdateWindowSize(Uint32 windowId);
    Vector2 ToPixels(float x, float y) const;  // mouse coordinates (points, y down)
    Vector2 NormalizedToPixels(float x, float y) const;  // touch coordinates (0..1, y down)
    int FingerSlot(SDL_FingerID finger, bool create);

    InputBindings defaults_, bindings_;
    CaptureState capture_ = CaptureState::Off;
    InputDevice captureDevice_ = InputDevice::None;
    Control captured_;
    std::array<bool, SDL_NUM_SCANCODES> keys_{};
    std::array<bool, 8> mouse_{};
    std::vector<Pad> pads_;
    std::array<std::vector<Target>, SDL_NUM_SCANCODES> byKey_;
    std::array<std::vector<Target>, 8> byMouse_;
    std::array<std::vector<Target>, SDL_CONTROLLER_BUTTON_MAX> byPadButton_;
    std::array<std::vector<Target>, SDL_CONTROLLER_AXIS_MAX> byPadAxis_;
    std::vector<Target> all_;
    std::vector<Motion> motionX_, motionY_, wheel_;
    struct Finger {
        bool used = false;
        SDL_FingerID id = 0;
    };
    std::vector<Finger> fingers_;  // the slot is the touch's id in the input state
    Vector2 windowPoints_, windowPixels_;
    std::function<bool(int64_t)> capturedByUi_;
    bool windowKnown_ = false;
    bool ownsControllerSubsystem_ = false;
    bool cursorLocked_ = false;
    float sensitivity_ = 1;
    bool namesPublished_ = false;
    bool cursorFailureLogged_ = false;
};

}  // namespace engine
