#pragma once
// The settings screen, two pages. General: the music and effects volumes beside their switches,
// full screen, the window's size, vertical sync and the graphics quality. Controls: the mouse
// sensitivity, inverted look and each action's keys and controller buttons: a slot pressed listens
// for the next key (or button), which takes its place; Escape gives up listening. RESET brings
// back the game's own bindings. Every change applies at once and is kept in the player's settings
// (a volume or the sensitivity once its slider is let go). The scene sets the widgets; the screen
// reads the state it shows each time it opens.
//
// A volume and its switch agree: moving a slider to 0 turns its switch off, moving it up turns the
// switch on, and turning a switch on over a volume of 0 brings back the last volume heard.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/engine/controls.h"

namespace quiver {

class Menu;

class SettingsScreen : public engine::Component {
public:
    Menu* menu = nullptr;  // its music and sound switches
    engine::Slider* musicVolume = nullptr;
    engine::Slider* effectsVolume = nullptr;
    engine::Text* musicVolumeText = nullptr;  // "80%"
    engine::Text* effectsVolumeText = nullptr;
    // A switch's image shows the menu's on or off sprite; its child "Knob", if any, sits at its
    // right end while on and its left end while off.
    engine::Image* fullScreenImage = nullptr;
    engine::Text* windowSizeText = nullptr;    // "1280 x 720"
    engine::Button* smallerWindowButton = nullptr;
    engine::Button* largerWindowButton = nullptr;
    engine::Image* vSyncImage = nullptr;
    engine::Text* qualityText = nullptr;  // "HIGH"
    engine::Button* lowerQualityButton = nullptr;
    engine::Button* higherQualityButton = nullptr;
    // The controls page.
    engine::Slider* sensitivity = nullptr;  // 0..1, see SensitivityAt
    engine::Text* sensitivityText = nullptr;  // "1.0"
    engine::Image* invertLookImage = nullptr;
    // The pages and the tabs that show them; the shown page's tab is lit.
    engine::GameObject* generalPage = nullptr;
    engine::GameObject* controlsPage = nullptr;
    engine::Button* generalTab = nullptr;
    engine::Button* controlsTab = nullptr;
    engine::Color litTab, unlitTab;
    // Per action (in control_rebinding::Actions() order) two keyboard-and-mouse slots and two
    // controller slots, each a button with a "Label" text.
    struct ActionRow {
        std::array<engine::Button*, 2> keys{}, pads{};
    };
    std::vector<ActionRow> actionRows;
    engine::Text* controlsNotice = nullptr;  // what the last change did, or how to give one up

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    // Buttons and sliders.
    void MusicSwitch();
    void SoundSwitch();
    void MusicVolumeChanged(float volume);
    void EffectsVolumeChanged(float volume);
    void FullScreenSwitch();
    void StepWindowSize(int step);  // -1 smaller, +1 larger; leaves full screen
    void VSyncSwitch();
    void StepQuality(int step);     // through Low, Medium, High, Ultra, Auto
    void SensitivityChanged(float position);
    void InvertLookSwitch();
    void ShowPage(bool controls);
    void SlotPressed(size_t action, engine::InputDevice device, int slot);
    void ResetControls();

    // The sensitivity slider's scale: even steps of the factor's logarithm, 0.1 at the left end,
    // 1 in the middle and 10 at the right end.
    static float SensitivityAt(float position);
    static float PositionOf(float sensitivity);

    // The window sizes offered on a screen: the common ones that fit its usable area, and the
    // window's own size where it is none of them, smallest first.
    static std::vector<engine::Resolution> WindowSizes(engine::Resolution screenArea, engine::Resolution current);
    static std::string SizeText(engine::Resolution size);

    void Refresh();  // every widget from the state it shows

private:
    void ShowSwitch(engine::Image* image, bool on) const;
    void VolumeChanged(bool music, float volume);
    void SwitchOn(bool music);
    void KeepVolumes();

    void KeepSensitivity();
    void RefreshControls();
    void TakeCapture();

    struct Capture {
        size_t action;
        engine::InputDevice device;
        int slot;
        std::optional<engine::Control> replaced;
    };
    std::optional<Capture> capture_;

    bool volumesToKeep_ = false;
    bool sensitivityToKeep_ = false;
    float audibleMusic_ = 1, audibleEffects_ = 1;  // the last volume heard, for a switch turned on
};

}  // namespace quiver
