/*
 * Runs the settings screen: sound, display, quality, look sensitivity and control rebinding.
 * Handlers change a setting at its owner (the menu, sound manager, Screen, Quality, Input or
 * Controls) and then redraw from what that owner reports, so the widgets hold no second copy of
 * the state. Sliders differ: a flag marks a moved value as not yet kept, and Update writes it
 * after release, or OnDisable if the screen goes first. Rebinding spans frames: SlotPressed opens
 * a capture, Update polls it, and TakeCapture applies the press and redraws the slots.
 */
#include "progression/settings_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/engine/controls.h"
#include "platform/quality.h"
#include "progression/control_rebinding.h"
#include "platform/engine/settings.h"
#include "progression/menu.h"
#include "progression/text_case.h"
#include "services/sound_manager.h"
#include "store/constants.h"

namespace quiver {

using namespace engine;

namespace {

constexpr Resolution kCommonSizes[] = {{800, 600},   {1024, 768},  {1280, 720},  {1366, 768},
                                       {1600, 900},  {1920, 1080}, {2560, 1440}, {3840, 2160}};
// The order is the order the quality buttons step through, so one step up from Ultra reaches Auto,
// and Auto is the upper end.
constexpr QualityPreset kPresets[] = {QualityPreset::Low, QualityPreset::Medium, QualityPreset::High, QualityPreset::Ultra,
                                      QualityPreset::Auto};

SoundManager* Sounds() { return SoundManager::instance.get(); }
void Click() {
    if (SoundManager* s = Sounds()) s->buttonClickSound();
}
// Rounds instead of cutting: 0.756 reads "76%".
std::string Percent(float volume) { return std::to_string(static_cast<int>(std::lround(volume * 100))) + "%"; }
bool SwitchedOn(bool music) { return (music ? Constants::GetMusicStatus() : Constants::GetSoundStatus()) != 0; }
void Interactable(Button* b, bool on) {
    if (b) b->interactable = on;
}
// One decimal below 9.95, none from there on: 2.5 reads "2.5", while 9.96 reads "10" where one
// decimal would give "10.0".
std::string SensitivityText(float factor) {
    char text[16];
    std::snprintf(text, sizeof text, factor < 9.95f ? "%.1f" : "%.0f", static_cast<double>(factor));
    return text;
}
// A preset missing from the table counts as the first entry, so callers can index with the result
// unchecked.
int PresetIndex(QualityPreset p) {
    for (int i = 0; i < static_cast<int>(std::size(kPresets)); ++i)
        if (kPresets[i] == p) return i;
    return 0;
}

}  // namespace

// The slider is logarithmic: position 0 gives 0.1, 0.5 gives 1 and 1 gives 10, so each half of its
// travel covers a tenfold change.
float SettingsScreen::SensitivityAt(float position) { return 0.1f * std::pow(100.f, std::clamp(position, 0.f, 1.f)); }
// Inverse of SensitivityAt: a factor of 1 gives log(10) / log(100) = 0.5. The floor of 0.001 keeps
// zero and negative factors out of the logarithm; they end at position 0.
float SettingsScreen::PositionOf(float sensitivity) {
    return std::clamp(std::log(std::max(sensitivity, 1e-3f) / 0.1f) / std::log(100.f), 0.f, 1.f);
}

void SettingsScreen::OnEnable() {
    // A volume of zero is not remembered, so SwitchOn still has an audible level to bring back.
    if (const SoundManager* s = Sounds()) {
        if (s->playerMusicVolume() > 0) audibleMusic_ = s->playerMusicVolume();
        if (s->playerEffectsVolume() > 0) audibleEffects_ = s->playerEffectsVolume();
    }
    ShowPage(false);
    Refresh();
}

void SettingsScreen::Update() {
    // A volume is kept once its slider is let go: a drag writes the settings once, not every frame.
    if (volumesToKeep_ && !(musicVolume && musicVolume->pressed) && !(effectsVolume && effectsVolume->pressed)) KeepVolumes();
    if (sensitivityToKeep_ && !(sensitivity && sensitivity->pressed)) KeepSensitivity();
    if (capture_) TakeCapture();
}

// Ends what is still open when the screen goes: a listening slot stops with its binding unchanged,
// and a slider still held has its value kept without waiting for release.
void SettingsScreen::OnDisable() {
    if (capture_) {
        Controls::CancelCapture();
        capture_.reset();
    }
    if (volumesToKeep_) KeepVolumes();
    if (sensitivityToKeep_) KeepSensitivity();
}

void SettingsScreen::KeepVolumes() {
    // Cleared even when there is no sound manager, so Update doesn't come back here every frame.
    volumesToKeep_ = false;
    const SoundManager* s = Sounds();
    if (!s) return;
    s->KeepPlayerVolumes();
    // The remembered levels change here and not during the drag. Pulling a slider from 0.8 down to
    // 0 passes through many tiny volumes, yet 0.8 stays the level to restore.
    if (s->playerMusicVolume() > 0) audibleMusic_ = s->playerMusicVolume();
    if (s->playerEffectsVolume() > 0) audibleEffects_ = s->playerEffectsVolume();
}

void SettingsScreen::Refresh() {
    if (const SoundManager* s = Sounds()) {
        // Set without notifying, so a redraw isn't taken for a move of the slider by the player.
        if (musicVolume) musicVolume->SetValueWithoutNotify(s->playerMusicVolume());
        if (effectsVolume) effectsVolume->SetValueWithoutNotify(s->playerEffectsVolume());
        if (musicVolumeText) musicVolumeText->SetText(Percent(s->playerMusicVolume()));
        if (effectsVolumeText) effectsVolumeText->SetText(Percent(s->playerEffectsVolume()));
    }
    if (menu) {
        ShowSwitch(menu->musicImage, SwitchedOn(true));
        ShowSwitch(menu->soundImage, SwitchedOn(false));
    }
    ShowSwitch(fullScreenImage, Screen::fullScreen());
    ShowSwitch(vSyncImage, Screen::vSync());
    const Resolution size = Screen::windowSize();
    // The list includes the current size, so it is never empty and front() and back() below are
    // valid. At either end the button for that direction is disabled.
    const std::vector<Resolution> sizes = WindowSizes(Screen::screenArea(), size);
    if (windowSizeText) windowSizeText->SetText(SizeText(size));
    Interactable(smallerWindowButton, sizes.front() != size);
    Interactable(largerWindowButton, sizes.back() != size);
    const int preset = PresetIndex(Quality::preset());
    if (qualityText) qualityText->SetText(UpperCase(std::string(Quality::Name(kPresets[preset]))));
    Interactable(lowerQualityButton, preset > 0);
    Interactable(higherQualityButton, preset + 1 < static_cast<int>(std::size(kPresets)));
    // Until a moved slider is kept, the stored factor is older than the slider's position;
    // redrawing from it would pull the slider back during the drag.
    if (!sensitivityToKeep_) {
        const float factor = Input::mouseSensitivity();
        if (sensitivity) sensitivity->SetValueWithoutNotify(PositionOf(factor));
        if (sensitivityText) sensitivityText->SetText(SensitivityText(factor));
    }
    ShowSwitch(invertLookImage, Input::invertLook());
    RefreshControls();
}

void SettingsScreen::ShowSwitch(Image* image, bool on) const {
    if (!image || !menu) return;
    image->sprite = on ? menu->toggleOnSprite : menu->toggleOffSprite;
    if (GameObject* knob = image->gameObject()->FindChild("Knob"))
        if (auto* rt = knob->GetComponent<RectTransform>()) {
            // The image fills its button: the knob travels the button's width.
            const GameObject* button = image->gameObject()->parent();
            const RectTransform* frame = button ? button->GetComponent<RectTransform>() : nullptr;
            // Half the spare width less a margin of 8: a button 100 wide with a knob 30 wide gives
            // 35 - 8 = 27, so the knob sits at 27 or -27. The lower bound of 0 stops a narrow
            // button from swapping the two sides.
            const float travel = frame ? std::max(0.f, (frame->sizeDelta.x - rt->sizeDelta.x) / 2 - 8) : 0.f;
            rt->anchoredPosition.x = on ? travel : -travel;
        }
}

// ---- sound ------------------------------------------------------------------------------------

void SettingsScreen::MusicSwitch() {
    // The flip comes first, because SwitchOn reads the stored status and must see the new one.
    if (menu) menu->Music();
    SwitchOn(true);
}

void SettingsScreen::SoundSwitch() {
    if (menu) menu->Sound();
    SwitchOn(false);
}

// A switch turned on over a silent slider brings back the last volume heard.
void SettingsScreen::SwitchOn(bool music) {
    SoundManager* s = Sounds();
    // A switch turned off leaves the volume as it is; only one turned on can go on to restore a
    // level.
    if (!s || !SwitchedOn(music)) {
        Refresh();
        return;
    }
    if (music && s->playerMusicVolume() <= 0) {
        s->SetPlayerMusicVolume(audibleMusic_);
        // Marked like a drag, so the write is left to the next Update that finds neither volume
        // slider pressed.
        volumesToKeep_ = true;
    } else if (!music && s->playerEffectsVolume() <= 0) {
        s->SetPlayerEffectsVolume(audibleEffects_);
        volumesToKeep_ = true;
    }
    Refresh();
}

void SettingsScreen::MusicVolumeChanged(float volume) { VolumeChanged(true, volume); }
void SettingsScreen::EffectsVolumeChanged(float volume) { VolumeChanged(false, volume); }

void SettingsScreen::VolumeChanged(bool music, float volume) {
    SoundManager* s = Sounds();
    if (!s) return;
    if (music)
        s->SetPlayerMusicVolume(volume);
    else
        s->SetPlayerEffectsVolume(volume);
    volumesToKeep_ = true;
    const bool audible = (music ? s->playerMusicVolume() : s->playerEffectsVolume()) > 0;
    // The switch follows the slider: reaching 0 turns it off and leaving 0 turns it on. It is
    // touched only when the two disagree, so a drag from 0.4 to 0.6 with the switch on changes the
    // volume alone.
    if (menu && audible != SwitchedOn(music)) {
        if (music)
            menu->SetMusicSwitch(audible);
        else
            menu->SetSoundSwitch(audible);
    }
    if (menu) ShowSwitch(music ? menu->musicImage : menu->soundImage, SwitchedOn(music));
    Text* text = music ? musicVolumeText : effectsVolumeText;
    if (text) text->SetText(Percent(music ? s->playerMusicVolume() : s->playerEffectsVolume()));
}

// ---- display ----------------------------------------------------------------------------------

void SettingsScreen::FullScreenSwitch() {
    Click();
    Screen::SetFullScreen(!Screen::fullScreen());
    Refresh();
}

void SettingsScreen::StepWindowSize(int step) {
    Click();
    const Resolution size = Screen::windowSize();
    const std::vector<Resolution> sizes = WindowSizes(Screen::screenArea(), size);
    // WindowSizes adds the current size when it isn't a common one, so the search finds it. On a
    // 1920 x 1080 screen a 1280 x 720 window is at index 2, and a step of 1 gives 1366 x 768.
    const int at = static_cast<int>(std::find(sizes.begin(), sizes.end(), size) - sizes.begin());
    const int next = std::clamp(at + step, 0, static_cast<int>(sizes.size()) - 1);
    if (next != at) Screen::SetWindowSize(sizes[static_cast<size_t>(next)]);
    Refresh();
}

void SettingsScreen::VSyncSwitch() {
    Click();
    Screen::SetVSync(!Screen::vSync());
    Refresh();
}

void SettingsScreen::StepQuality(int step) {
    Click();
    const int at = PresetIndex(Quality::preset());
    // At either end the clamp returns the same index, and the preset is not set again.
    const int next = std::clamp(at + step, 0, static_cast<int>(std::size(kPresets)) - 1);
    if (next != at) Quality::SetPreset(kPresets[next]);
    Refresh();
}

// ---- controls ---------------------------------------------------------------------------------

// A drag is kept once let go; a step made without one is kept at once.
void SettingsScreen::SensitivityChanged(float position) {
    sensitivityToKeep_ = true;
    // Worked out from the position passed in, since the stored factor doesn't change until the
    // slider is let go.
    if (sensitivityText) sensitivityText->SetText(SensitivityText(SensitivityAt(position)));
    if (!(sensitivity && sensitivity->pressed)) KeepSensitivity();
}

// The device reads the factor each frame, so one write when the slider is let go applies it.
void SettingsScreen::KeepSensitivity() {
    // Cleared before Refresh, which skips the sensitivity slider and its text while the flag is
    // set.
    sensitivityToKeep_ = false;
    // Reads the slider itself because Update and OnDisable also come here, with no position to
    // pass.
    if (sensitivity) Input::SetMouseSensitivity(SensitivityAt(sensitivity->value()));
    Refresh();
}

void SettingsScreen::InvertLookSwitch() {
    Click();
    Input::SetInvertLook(!Input::invertLook());
    Refresh();
}

void SettingsScreen::ShowPage(bool controls) {
    if (generalPage) generalPage->SetActive(!controls);
    if (controlsPage) controlsPage->SetActive(controls);
    // A tab is lit when "is the controls tab" equals "controls page shown". With controls false,
    // the general tab compares false with false and is lit, and the controls tab is not.
    for (Button* tab : {generalTab, controlsTab})
        if (tab)
            if (auto* image = dynamic_cast<Image*>(tab->targetGraphic))
                image->color = (tab == controlsTab) == controls ? litTab : unlitTab;
}

// ---- rebinding ---------------------------------------------------------------------------------

namespace {
Text* SlotText(Button* slot) {
    GameObject* label = slot ? slot->gameObject()->FindChild("Label") : nullptr;
    return label ? label->GetComponent<Text>() : nullptr;
}
}  // namespace

// A slot shows its control (a stick is shown, never rebound), "-" where there is none yet.
void SettingsScreen::RefreshControls() {
    const auto& actions = control_rebinding::Actions();
    // Row i shows action i, so the rows must be in the order of Actions(). Whichever list is
    // shorter ends the loop.
    for (size_t i = 0; i < actionRows.size() && i < actions.size(); ++i)
        for (InputDevice device : {InputDevice::KeyboardMouse, InputDevice::Controller}) {
            const std::vector<Control> controls = control_rebinding::ControlsOf(actions[i], device);
            const auto& slots = device == InputDevice::KeyboardMouse ? actionRows[i].keys : actionRows[i].pads;
            for (size_t s = 0; s < slots.size(); ++s) {
                Button* slot = slots[s];
                if (!slot) continue;
                // Only the slot whose action, device and index all match the open capture shows
                // the prompt.
                const bool listening = capture_ && capture_->action == i && capture_->device == device && capture_->slot == static_cast<int>(s);
                const Control* c = s < controls.size() ? &controls[s] : nullptr;
                if (Text* t = SlotText(slot))
                    t->SetText(listening ? (device == InputDevice::KeyboardMouse ? "PRESS A KEY" : "PRESS A BUTTON") : c ? c->text : "-");
                slot->interactable = Controls::available() && !(c && c->fixed);
            }
        }
}

void SettingsScreen::SlotPressed(size_t action, InputDevice device, int slot) {
    const auto& actions = control_rebinding::Actions();
    if (action >= actions.size() || !Controls::available()) return;
    Click();
    // One capture at a time: pressing a second slot drops the first, which keeps its binding and
    // loses its prompt in the redraw below.
    if (capture_) Controls::CancelCapture();
    const std::vector<Control> controls = control_rebinding::ControlsOf(actions[action], device);
    // Stays empty for a slot without a control, so Rebind is then told of nothing to replace.
    std::optional<Control> replaced;
    if (slot >= 0 && static_cast<size_t>(slot) < controls.size() && !controls[static_cast<size_t>(slot)].fixed)
        replaced = controls[static_cast<size_t>(slot)];
    // Set before RefreshControls, which reads it to put the prompt on this slot.
    capture_ = Capture{action, device, slot, replaced};
    Controls::BeginCapture(device);
    if (controlsNotice) controlsNotice->SetText("ESCAPE KEEPS IT AS IT WAS");
    RefreshControls();
}

// The press a slot listened for takes its place; a control another action had is taken from it,
// and the notice says so.
void SettingsScreen::TakeCapture() {
    Control pressed;
    const CaptureState state = Controls::TakeCapture(pressed);
    if (state == CaptureState::Waiting) return;
    // Copied before the reset: Rebind still needs the action and the replaced control, while
    // RefreshControls must find no capture or the slot would go on showing its prompt.
    const Capture capture = *capture_;
    capture_.reset();
    std::string notice;
    // An ended capture without a press changes no binding; the empty notice then clears the escape
    // hint.
    if (state == CaptureState::Pressed) {
        const std::string from = control_rebinding::Rebind(control_rebinding::Actions()[capture.action], capture.replaced, pressed);
        if (!from.empty()) notice = pressed.text + " TAKEN FROM " + from;
    }
    if (controlsNotice) controlsNotice->SetText(notice);
    RefreshControls();
}

void SettingsScreen::ResetControls() {
    Click();
    // The open capture goes first, otherwise a press arriving after the reset would still be bound
    // to the waiting slot.
    if (capture_) {
        Controls::CancelCapture();
        capture_.reset();
    }
    Controls::ResetAll();
    if (controlsNotice) controlsNotice->SetText("");
    RefreshControls();
}

std::vector<Resolution> SettingsScreen::WindowSizes(Resolution screenArea, Resolution current) {
    std::vector<Resolution> sizes;
    // Both sides have to fit: a 1366 x 768 screen leaves out 1600 x 900 and everything larger.
    for (const Resolution& r : kCommonSizes)
        if (r.width <= screenArea.width && r.height <= screenArea.height) sizes.push_back(r);
    // An uncommon current size joins the list so that stepping can start from it: 1000 x 700 sorts
    // between 800 x 600 and 1024 x 768.
    if (std::find(sizes.begin(), sizes.end(), current) == sizes.end()) sizes.push_back(current);
    // Smaller area first; with equal areas the narrower size comes first, which keeps the order
    // definite.
    std::sort(sizes.begin(), sizes.end(), [](const Resolution& a, const Resolution& b) {
        return a.width * a.height != b.width * b.height ? a.width * a.height < b.width * b.height : a.width < b.width;
    });
    return sizes;
}

std::string SettingsScreen::SizeText(Resolution size) {
    return std::to_string(size.width) + " x " + std::to_string(size.height);
}

}  // namespace quiver
