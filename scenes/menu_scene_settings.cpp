// The settings screen: a general page (sound, the window and the graphics quality, one row each)
// and a controls page (the look and every action's slots), behind two tabs under the title.
#include "platform/engine/icons.h"
#include "progression/control_rebinding.h"
#include "progression/settings_screen.h"
#include "scenes/menu_scene_parts.h"
#include "scenes/ui_builder.h"
#include "store/constants.h"

namespace quiver::menu_scene {

using namespace engine;

namespace {

constexpr Vector2 kBox{1360, 900};
// A row of 1220 in the box of 1360 leaves 70 on either side. The x positions inside a row are
// measured from the row's left edge, not from the box.
constexpr float kRowWidth = 1220, kControls = 480;  // where a row's controls start, from its left

// A row: its label on the left, its controls from kControls on.
GameObject* Row(GameObject* page, const char* name, const char* label, float y) {
    // Returns the row so that the caller can add its controls; y is measured from the middle of
    // the page.
    GameObject* row = ui::MakeRect(page, name, ui::Place::Center({0, y}, {kRowWidth, 80}));
    ui::MakeLabel(row, "Label", label, ui::Place::Left({0, 0}, {kControls - 20, 76}),
                  {.fontSize = 36, .alignment = TextAnchor::MiddleLeft, .bold = true});
    return row;
}

// A switch: the button's child "Switch" shows the menu's on or off sprite, with a knob ("Knob")
// at its right end while on (the screen moves it).
Image* Switch(GameObject* row, bool on, const Menu& m, std::function<void()> flip) {
    // The button itself is fully transparent and serves as the area to press; what the player sees
    // is the image below it.
    Button* button = ui::MakeButton(row, "Toggle", ui::Place::Left({kControls, 0}, {160, 76}), std::move(flip), {{0, 0, 0, 0}, 0});
    // The sprites are read from the Menu here, so BuildSettings has to make them before its first
    // switch. The returned image is the one whose sprite and knob change later, which is why
    // callers store it.
    Image* image = ui::MakeImage(button->gameObject(), "Switch", on ? m.toggleOnSprite : m.toggleOffSprite, ui::Place::Fill());
    image->preserveAspect = false;
    // At 42 from the middle, the knob of 60 ends at 72 of the half width of 80. That leaves 8 at
    // the end, the same as above and below it in the height of 76.
    ui::MakeImage(image->gameObject(), "Knob", Icons::Disc(64), ui::Place::Center({on ? 42.f : -42.f, 0}, {60, 60}));
    return image;
}

// "<  value  >": the two buttons step through the choices.
Text* Selector(GameObject* row, Button** lower, Button** higher, std::function<void(int)> step) {
    *lower = ui::MakeTextButton(row, "Lower", "<", ui::Place::Left({kControls, 0}, {84, 76}), [step] { step(-1); },
                                ui::style::Secondary);
    // Measured from kControls, the lower button covers 0 to 84, the value 100 to 540 and the
    // higher button 556 to 640, with gaps of 16. The text starts empty, and the caller stores the
    // label so that it can be filled.
    Text* value = ui::MakeLabel(row, "Value", "", ui::Place::Left({kControls + 100, 0}, {440, 76}), {.fontSize = 40, .bold = true});
    *higher = ui::MakeTextButton(row, "Higher", ">", ui::Place::Left({kControls + 556, 0}, {84, 76}), [step] { step(1); },
                                 ui::style::Secondary);
    return value;
}

}  // namespace

void BuildSettings(Build& b) {
    Menu& m = *b.menu;
    // Made before any row, because Switch copies one of these two sprites when it builds its
    // image. They stay on the Menu for later flips.
    m.toggleOnSprite = Icons::Panel({160, 76}, {.fill = {0.25f, 0.72f, 0.35f, 1}, .radius = 38});
    m.toggleOffSprite = Icons::Panel({160, 76}, {.fill = {0.45f, 0.45f, 0.48f, 1}, .radius = 38});

    GameObject* dialog = ui::MakeDialog(b.canvas, "Settings", kBox, "Box", true);
    // The handlers below keep this plain pointer. It stays good for them because the component
    // sits on the dialog that also holds their buttons.
    auto* s = dialog->AddComponent<SettingsScreen>();
    s->menu = &m;
    GameObject* box = dialog->FindChild("Box");
    box->GetComponent<RectTransform>()->anchoredPosition.y = -16;  // clear of the menu's top banner
    ui::MakeLabel(box, "Title", "SETTINGS", ui::Place::Top(80, -20), {.fontSize = 56, .bold = true});
    const ui::ButtonStyle tab{ui::style::Secondary.color, 22, {.fontSize = 32, .color = Color::white(), .bold = true}};
    s->litTab = ui::style::Primary.color;
    s->unlitTab = ui::style::Secondary.color;
    // The flag given to ShowPage tells whether the controls page is wanted: false here, true for
    // the other tab.
    s->generalTab = ui::MakeTextButton(box, "GeneralTab", "GENERAL", ui::Place::At({0.5f, 1}, {-150, -112}, {280, 62}), [s] { s->ShowPage(false); }, tab);
    s->controlsTab =
        ui::MakeTextButton(box, "ControlsTab", "CONTROLS", ui::Place::At({0.5f, 1}, {150, -112}, {280, 62}), [s] { s->ShowPage(true); }, tab);
    // Both pages fill the same box and lie over each other, so just one of them may be active at a
    // time.
    GameObject* page = ui::MakeRect(box, "General", ui::Place::Fill());
    s->generalPage = page;

    // The switches start as the stored switches stand, so the first press turns the sound the
    // player hears off.
    auto volume = [&](const char* name, const char* label, float y, bool music) {
        // Builds the music or the sound row, depending on the flag. The handlers copy s and music,
        // because this helper's parameters are gone when a switch is pressed.
        GameObject* row = Row(page, name, label, y);
        // A stored status other than 0 counts as on.
        const bool on = (music ? Constants::GetMusicStatus() : Constants::GetSoundStatus()) != 0;
        Image* image = Switch(row, on, m, [s, music] { music ? s->MusicSwitch() : s->SoundSwitch(); });
        (music ? m.musicImage : m.soundImage) = image;
        // The slider runs from 0 to 1 and starts at 1, which agrees with the "100%" beside it. It
        // covers 700 to 1070 in the row, between the switch ending at 640 and the value starting
        // at 1100.
        Slider* slider = ui::MakeSlider(row, "Volume", ui::Place::Left({kControls + 220, 0}, {370, 28}), 0, 1, 1,
                                        [s, music](float v) { music ? s->MusicVolumeChanged(v) : s->EffectsVolumeChanged(v); });
        (music ? s->musicVolume : s->effectsVolume) = slider;
        (music ? s->musicVolumeText : s->effectsVolumeText) =
            ui::MakeLabel(row, "Value", "100%", ui::Place::Right({0, 0}, {120, 76}), {.fontSize = 36, .alignment = TextAnchor::MiddleRight});
    };
    // The six rows of this page go down in steps of 90, from 216 to -234. With rows 80 high this
    // leaves 10 between them.
    volume("Music", "MUSIC", 216, true);
    volume("Sound", "SOUND", 126, false);

    // Unlike the sound switches, this one and VSync start from a fixed look, off and on, and not
    // from a stored value. The screen keeps their images so that it can show the real state.
    s->fullScreenImage = Switch(Row(page, "FullScreen", "FULL SCREEN", 36), false, m, [s] { s->FullScreenSwitch(); });
    // The addresses of the screen's own fields are passed in, so Selector stores the two buttons
    // there. The step is -1 for the smaller size and 1 for the larger.
    s->windowSizeText = Selector(Row(page, "WindowSize", "WINDOW SIZE", -54), &s->smallerWindowButton, &s->largerWindowButton,
                                 [s](int step) { s->StepWindowSize(step); });
    s->vSyncImage = Switch(Row(page, "VSync", "VSYNC", -144), true, m, [s] { s->VSyncSwitch(); });
    s->qualityText = Selector(Row(page, "Quality", "GRAPHICS", -234), &s->lowerQualityButton, &s->higherQualityButton,
                              [s](int step) { s->StepQuality(step); });

    GameObject* controls = ui::MakeRect(box, "Controls", ui::Place::Fill());
    s->controlsPage = controls;
    GameObject* look = Row(controls, "Sensitivity", "MOUSE SENSITIVITY", 216);
    // The slider hands over its position from 0 to 1, not the sensitivity shown: it starts at the
    // middle, 0.5, while the label beside it reads "1.0".
    s->sensitivity = ui::MakeSlider(look, "Slider", ui::Place::Left({kControls, 0}, {590, 28}), 0, 1, 0.5f,
                                    [s](float v) { s->SensitivityChanged(v); });
    s->sensitivityText =
        ui::MakeLabel(look, "Value", "1.0", ui::Place::Right({0, 0}, {120, 76}), {.fontSize = 36, .alignment = TextAnchor::MiddleRight});
    GameObject* invert = Row(controls, "InvertLook", "INVERT LOOK", 136);
    s->invertLookImage = Switch(invert, false, m, [s] { s->InvertLookSwitch(); });
    // The notice uses the free right part of this row: it covers 680 to 1220, and the switch ends
    // at 640.
    s->controlsNotice = ui::MakeLabel(invert, "Notice", "", ui::Place::Right({0, 0}, {540, 76}),
                                      {.fontSize = 26, .color = {1, 0.8f, 0.4f, 1}, .alignment = TextAnchor::MiddleRight, .bold = true});

    // Each action: its name, two keyboard-and-mouse slots, two controller slots.
    constexpr float kName = 250, kKey = 240, kPad = 225, kActionsTop = 30, kActionStep = 54;
    // The key slots start at 250 and 500 and the pad slots at 755 and 990. The last one ends at
    // 1215, just inside the row width of 1220, so a wider slot or name column would need space
    // taken from another.
    constexpr float kKeyX[] = {kName, kName + kKey + 10}, kPadX[] = {kName + 2 * kKey + 25, kName + 2 * kKey + 25 + kPad + 10};
    const ui::ButtonStyle slotStyle{ui::style::Secondary.color, 14, {.fontSize = 18, .color = Color::white(), .bold = true}};
    GameObject* heads = ui::MakeRect(controls, "Heads", ui::Place::Center({0, 76}, {kRowWidth, 40}));
    const ui::TextStyle head{.fontSize = 16, .color = {1, 1, 1, 0.7f}, .bold = true};
    // Each heading spans its pair of slots and the gap of 10 between them: 490 for the keys and
    // 460 for the pads.
    ui::MakeLabel(heads, "Keyboard", "KEYBOARD AND MOUSE", ui::Place::Left({kKeyX[0], 0}, {2 * kKey + 10, 40}), head);
    ui::MakeLabel(heads, "Controller", "CONTROLLER", ui::Place::Left({kPadX[0], 0}, {2 * kPad + 10, 40}), head);
    const auto& actions = control_rebinding::Actions();
    for (size_t i = 0; i < actions.size(); ++i) {
        // Row i is centred at 30 - 54i, so row 0 is at 30 and row 6 at -294, ending at -319. The
        // buttons at the bottom begin at -334, so the steps must shrink if the list of actions
        // outgrows seven rows.
        GameObject* row = ui::MakeRect(controls, actions[i].label, ui::Place::Center({0, kActionsTop - kActionStep * static_cast<float>(i)}, {kRowWidth, 50}));
        ui::MakeLabel(row, "Label", actions[i].label, ui::Place::Left({0, 0}, {kName - 10, 50}),
                      {.fontSize = 20, .alignment = TextAnchor::MiddleLeft, .bold = true});
        SettingsScreen::ActionRow slots;
        // The handlers copy i and k. The screen learns from them which action, device and slot was
        // pressed, so they must keep matching the place where the button is stored.
        for (int k = 0; k < 2; ++k) {
            slots.keys[static_cast<size_t>(k)] =
                ui::MakeTextButton(row, "Key" + std::to_string(k), "-", ui::Place::Left({kKeyX[k], 0}, {kKey, 48}),
                                   [s, i, k] { s->SlotPressed(i, InputDevice::KeyboardMouse, k); }, slotStyle);
            slots.pads[static_cast<size_t>(k)] =
                ui::MakeTextButton(row, "Pad" + std::to_string(k), "-", ui::Place::Left({kPadX[k], 0}, {kPad, 48}),
                                   [s, i, k] { s->SlotPressed(i, InputDevice::Controller, k); }, slotStyle);
        }
        // Rows are added in the order of Actions(), so actionRows[i] belongs to action i, the same
        // index that the slot handlers pass on. This needs the list to be empty at the start.
        s->actionRows.push_back(slots);
    }
    // RESET is a child of the controls page and vanishes with it, while CLOSE below belongs to the
    // box and stays for both pages.
    ui::MakeTextButton(controls, "Reset", "RESET", ui::Place::Bottom({-450, 28}, {240, 88}), [s] { s->ResetControls(); },
                       ui::style::Secondary);
    // The general page is the one seen first, since it is left active.
    controls->SetActive(false);

    // CLOSE just hides the dialog, so the screen and its rows remain and can be opened again from
    // the header.
    m.AddBackButton(
        ui::MakeTextButton(box, "Close", "CLOSE", ui::Place::Bottom({0, 28}, {300, 88}), [&m, dialog] { m.ObjectDisabler(dialog); }));
}

}  // namespace quiver::menu_scene
