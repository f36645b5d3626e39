// The settings screen on the real menu: each control changes the engine's state at once and its
// member in the player's settings file, and the next start reads them all back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/settings.h"
#include "platform/quality.h"
#include "progression/settings_screen.h"
#include "runtime/core/log.h"
#include "runtime/core/settings_file.h"
#include "tests/progression/menu_fixture.h"
#include "tests/support/scratch_directory.h"

using namespace engine;
using namespace quiver;
namespace fs = std::filesystem;

namespace {

// These are plain character pointers. Adding a std::string row to one works, but joining one with
// a literal needs std::string around it first, as the uses of kControls do.
constexpr const char* kRows = "MenuCanvas/Settings/Box/General/";
constexpr const char* kControls = "MenuCanvas/Settings/Box/Controls/";

// Runs the menu against a settings file on disk in a scratch directory, so a test can end one run
// and start another on what was saved. SetUp and TearDown replace the inherited ones, and starting
// the engine is left to Restart.
class SettingsScreen_ : public menu_tests::MenuFixture {
protected:
    void SetUp() override {
        dir = testing_support::ScratchDirectory("settings-screen");
        Restart();
    }
    void TearDown() override {
        h.reset();  // the engine goes before the settings file it writes to
        file.reset();
        fs::remove_all(dir);
    }
    // A new run of the game: the settings file read again from disk, the menu open on its settings.
    void Restart() {
        // The old engine has to go first, because emplace destroys the file object it writes to.
        // settings must point at the new object before Boot, which starts the engine on it.
        h.reset();
        file.emplace(dir / "settings.json");
        settings = &*file;
        Boot();
        OpenMenu();
        ASSERT_TRUE(Press("MenuCanvas/Header/Settings"));
    }
    // A member as the file on disk holds it.
    std::optional<nlohmann::json> Stored(const char* member) {
        // Opens the file separately from the engine's own object, so a value that is held in
        // memory but not yet saved comes back as empty.
        SettingsFile onDisk(dir / "settings.json");
        const nlohmann::json* v = onDisk.Find(member);
        // The member is copied because v points into onDisk, which is gone once the function
        // returns.
        return v ? std::optional<nlohmann::json>(*v) : std::nullopt;
    }
    bool PressRow(const std::string& row) { return Press(kRows + row); }
    std::string RowText(const std::string& row) { return Text(kRows + row); }
    // row has to name the object that carries the slider itself, such as Music/Volume, since the
    // result is used without a check.
    Slider& RowSlider(const std::string& row) { return *h->Find(kRows + row)->GetComponent<Slider>(); }
    // The picture that shows on or off sits on a child of the toggle, not on the object that is
    // pressed.
    Image& SwitchImage(const std::string& row) { return *h->Find(kRows + row + "/Toggle/Switch")->GetComponent<Image>(); }
    void ShowControls() { ASSERT_TRUE(Press("MenuCanvas/Settings/Box/ControlsTab")); }
    Slider& SensitivitySlider() { return *h->Find(std::string(kControls) + "Sensitivity/Slider")->GetComponent<Slider>(); }

    fs::path dir;
    // Optional so that Restart can destroy the object and build another from the same path. It is
    // empty until the first Restart and again after TearDown.
    std::optional<SettingsFile> file;
};

TEST_F(SettingsScreen_, EachControlChangesTheEngineAndItsMemberAtOnce) {
    // act uses the control and engineState checks the result with no step between them, which is
    // what shows that the change is immediate. member and stored are compared with the file
    // afterwards.
    struct Case {
        const char* name;
        std::function<void()> act;
        std::function<void()> engineState;
        const char* member;
        // Compared exactly. A value that went through a float slider is therefore given as a
        // float: 0.6f widened to double is not equal to 0.6, while 0.25 is exact either way.
        nlohmann::json stored;
    };
    const Case cases[] = {
        {"music volume", [this] { RowSlider("Music/Volume").SetValue(0.25f); },
         [this] {
             EXPECT_FLOAT_EQ(sound().MusicAudioSource->volume, 0.25f) << "the menu's full volume, at the player's";
             EXPECT_EQ(RowText("Music/Value"), "25%");
         },
         "musicVolume", 0.25},
        {"effects volume", [this] { RowSlider("Sound/Volume").SetValue(0.6f); },
         [this] {
             for (AudioSource* s : {sound().SoundAudioSourceOne, sound().SoundAudioSourceTwo, sound().SoundAudioSourceThree})
                 EXPECT_FLOAT_EQ(s->volume, 0.6f);
             // The effects slider must reach its three sources and leave the music at full volume.
             EXPECT_FLOAT_EQ(sound().MusicAudioSource->volume, 1.f);
         },
         "effectsVolume", 0.6f},
        {"full screen", [this] { ASSERT_TRUE(PressRow("FullScreen/Toggle")); },
         [this] {
             EXPECT_TRUE(Screen::fullScreen());
             EXPECT_EQ(SwitchImage("FullScreen").sprite, menu().toggleOnSprite);
         },
         "fullscreen", true},
        {"window size", [this] { ASSERT_TRUE(PressRow("WindowSize/Higher")); },
         [this] {
             EXPECT_EQ(Screen::windowSize(), (Resolution{1366, 768})) << "the next common size up from 1280 x 720";
             EXPECT_EQ(RowText("WindowSize/Value"), "1366 x 768");
         },
         "windowWidth", 1366},
        {"vsync", [this] { ASSERT_TRUE(PressRow("VSync/Toggle")); },
         [this] {
             // Vertical sync starts on, so one press turns it off, while full screen starts off
             // and one press turns it on.
             EXPECT_FALSE(Screen::vSync());
             EXPECT_EQ(SwitchImage("VSync").sprite, menu().toggleOffSprite);
         },
         "vsync", false},
        {"quality", [this] {
             ASSERT_EQ(RowText("Quality/Value"), "AUTO");
             EXPECT_FALSE(h->Find(std::string(kRows) + "Quality/Higher")->GetComponent<Button>()->interactable) << "Auto is the last";
             // Auto stands at the upper end of the list, directly above Ultra, so one step down
             // leads there.
             ASSERT_TRUE(PressRow("Quality/Lower"));
         },
         [this] {
             EXPECT_EQ(Quality::preset(), QualityPreset::Ultra);
             EXPECT_EQ(Quality::current().antiAliasing, AntiAliasing::Multisample) << "the renderer's row changes with it";
             EXPECT_EQ(RowText("Quality/Value"), "ULTRA");
         },
         "quality", "ultra"},
        {"mouse sensitivity", [this] {
             ShowControls();
             EXPECT_EQ(Text(std::string(kControls) + "Sensitivity/Value"), "1.0") << "as bound, in the middle";
             SensitivitySlider().SetValue(0.75f);
         },
         [this] {
             // The values checked in this file fit 10^(2t - 1) for a slider at t: 0.5 gives 1,
             // 0.75 gives about 3.162 and 0.25 about 0.316. The label rounds to one decimal.
             EXPECT_NEAR(Input::mouseSensitivity(), 3.162f, 1e-3f);
             EXPECT_EQ(Text(std::string(kControls) + "Sensitivity/Value"), "3.2");
         },
         "mouseSensitivity", nlohmann::json(SettingsScreen::SensitivityAt(0.75f))},
        {"inverted look", [this] {
             ShowControls();
             ASSERT_FALSE(Input::invertLook()) << "off by default";
             ASSERT_TRUE(Press(std::string(kControls) + "InvertLook/Toggle"));
         },
         [this] {
             EXPECT_TRUE(Input::invertLook());
             EXPECT_EQ(h->Find(std::string(kControls) + "InvertLook/Toggle/Switch")->GetComponent<Image>()->sprite, menu().toggleOnSprite);
         },
         "invertLook", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the file the next start falls back on defaults, which the cases count on: Auto
        // quality, a 1280 x 720 window and an uninverted look.
        fs::remove(dir / "settings.json");
        Restart();
        c.act();
        // A failed assertion in act leaves only the lambda, so it has to be picked up here before
        // the state is judged.
        if (HasFatalFailure()) return;
        c.engineState();
        h->Step();  // a slider's value is kept once it is let go
        EXPECT_EQ(Stored(c.member), c.stored);
    }
}

TEST_F(SettingsScreen_, ARestartReadsEverySettingBack) {
    RowSlider("Music/Volume").SetValue(0.3f);
    RowSlider("Sound/Volume").SetValue(0.f);
    ASSERT_TRUE(PressRow("WindowSize/Higher"));
    // Two steps up from 1280 x 720: first 1366 x 768, then 1600 x 900. They are made before full
    // screen is turned on, and the size must outlast that.
    ASSERT_TRUE(PressRow("WindowSize/Higher"));
    ASSERT_TRUE(PressRow("FullScreen/Toggle"));
    ASSERT_TRUE(PressRow("VSync/Toggle"));
    // Four steps down from Auto, the first of them to Ultra, end at Low.
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(PressRow("Quality/Lower"));
    ShowControls();
    SensitivitySlider().SetValue(0.25f);
    ASSERT_TRUE(Press(std::string(kControls) + "InvertLook/Toggle"));
    ASSERT_TRUE(Press("MenuCanvas/Settings/Box/Close"));
    Quit();

    Restart();
    EXPECT_FLOAT_EQ(sound().playerMusicVolume(), 0.3f);
    EXPECT_FLOAT_EQ(sound().MusicAudioSource->volume, 0.3f);
    EXPECT_TRUE(sound().SoundAudioSourceOne->mute) << "a volume dragged to 0 turned its switch off";
    EXPECT_EQ(Constants::GetSoundStatus(), 0);
    EXPECT_TRUE(Screen::fullScreen());
    EXPECT_EQ(Screen::windowSize(), (Resolution{1600, 900})) << "the windowed size is kept under full screen";
    EXPECT_FALSE(Screen::vSync());
    EXPECT_EQ(Quality::preset(), QualityPreset::Low);
    // The screen shows what is in force.
    EXPECT_EQ(RowText("Music/Value"), "30%");
    EXPECT_FLOAT_EQ(RowSlider("Music/Volume").value(), 0.3f);
    EXPECT_EQ(RowText("Sound/Value"), "0%");
    EXPECT_EQ(SwitchImage("Sound").sprite, menu().toggleOffSprite);
    EXPECT_EQ(SwitchImage("FullScreen").sprite, menu().toggleOnSprite);
    EXPECT_EQ(RowText("WindowSize/Value"), "1600 x 900");
    EXPECT_EQ(SwitchImage("VSync").sprite, menu().toggleOffSprite);
    EXPECT_EQ(RowText("Quality/Value"), "LOW");
    EXPECT_NEAR(Input::mouseSensitivity(), 0.316f, 1e-3f);
    EXPECT_TRUE(Input::invertLook());
    ShowControls();
    EXPECT_FLOAT_EQ(SensitivitySlider().value(), 0.25f);
    EXPECT_EQ(Text(std::string(kControls) + "Sensitivity/Value"), "0.3");
    EXPECT_EQ(h->Find(std::string(kControls) + "InvertLook/Toggle/Switch")->GetComponent<Image>()->sprite, menu().toggleOnSprite);
}

TEST_F(SettingsScreen_, AWindowLargerThanTheScreenIsMadeToFitIt) {
    // The running game ends before the file is edited, so the edit is what the next start finds.
    // The block then closes this second object before Restart opens the file again.
    Quit();
    {
        SettingsFile f(dir / "settings.json");
        f.Set("windowWidth", 4000);
        f.Set("windowHeight", 3000);
    }
    // Has to be set before Restart, because the saved size is fitted to the screen while the
    // engine starts.
    screenArea = {1366, 768};
    Restart();
    EXPECT_EQ(Screen::windowSize(), (Resolution{1366, 768}));
    EXPECT_EQ(RowText("WindowSize/Value"), "1366 x 768");
    EXPECT_FALSE(h->Find(std::string(kRows) + "WindowSize/Higher")->GetComponent<Button>()->interactable)
        << "nothing larger than the screen is offered";
    for (const Resolution& r : SettingsScreen::WindowSizes(Screen::screenArea(), Screen::windowSize())) {
        EXPECT_LE(r.width, 1366);
        EXPECT_LE(r.height, 768);
    }
    // The limit holds for a size requested while running too, not just for one read from the file.
    // The Lower press then steps from the fitted 1366 x 768, not from the 2560 x 1440 that was
    // asked for.
    Screen::SetWindowSize({2560, 1440});
    EXPECT_EQ(Screen::windowSize(), (Resolution{1366, 768}));
    ASSERT_TRUE(PressRow("WindowSize/Lower"));
    EXPECT_EQ(Screen::windowSize(), (Resolution{1280, 720}));
}

TEST_F(SettingsScreen_, ABadMemberIsNamedAndItsDefaultStandsWithTheRestKept) {
    Quit();
    {
        SettingsFile f(dir / "settings.json");
        f.Set("musicVolume", "loud");
        f.Set("effectsVolume", 0.5);
        // Only the width is bad, yet the expected size is 1280 x 720 and not 1280 x 600: width and
        // height stand or fall together, so a usable height is not paired with a default width.
        f.Set("windowWidth", -20);
        f.Set("windowHeight", 600);
        f.Set("vsync", false);
    }
    std::vector<std::string> lines;
    // Set before Restart, since the complaints are logged while the file is read. The sink refers
    // to the local lines, so it is taken out again right after the start.
    Log::SetSink([&lines](LogLevel, std::string_view l) { lines.emplace_back(l); });
    Restart();
    Log::SetSink({});
    EXPECT_FLOAT_EQ(sound().playerMusicVolume(), 1.f);
    EXPECT_FLOAT_EQ(sound().playerEffectsVolume(), 0.5f);
    EXPECT_EQ(Screen::windowSize(), (Resolution{1280, 720}));
    EXPECT_FALSE(Screen::vSync());
    auto logged = [&lines](const std::string& part) {
        for (const std::string& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(logged("settings.json: member \"musicVolume\": expected a finite number"));
    EXPECT_TRUE(logged("member \"windowWidth\" is -20"));
    EXPECT_EQ(Stored("effectsVolume"), 0.5) << "the other members stay in the file";
}

TEST_F(SettingsScreen_, AVolumeAndItsSwitchAgree) {
    Slider& music = RowSlider("Music/Volume");
    music.SetValue(0);
    EXPECT_EQ(Constants::GetMusicStatus(), 0);
    EXPECT_EQ(SwitchImage("Music").sprite, menu().toggleOffSprite);
    EXPECT_TRUE(sound().MusicAudioSource->mute);
    // The step lets the slider's 0 be kept as it would be after a release. The toggle must then
    // bring back 1, the volume before the 0, or the switch would be on with nothing to hear.
    h->Step();
    // Turned on over a silent slider: the volume last heard comes back.
    ASSERT_TRUE(PressRow("Music/Toggle"));
    EXPECT_EQ(Constants::GetMusicStatus(), 1);
    EXPECT_FALSE(sound().MusicAudioSource->mute);
    EXPECT_FLOAT_EQ(music.value(), 1.f);
    EXPECT_FLOAT_EQ(sound().MusicAudioSource->volume, 1.f);
    // Switched off, then the slider moved up: the switch turns on with it.
    ASSERT_TRUE(PressRow("Music/Toggle"));
    EXPECT_TRUE(sound().MusicAudioSource->mute);
    // The toggle had muted the music without a drag to 0. A volume above 0 has to clear that mute
    // and store the switch as on, otherwise the slider would move with no sound.
    music.SetValue(0.4f);
    EXPECT_EQ(Constants::GetMusicStatus(), 1);
    EXPECT_EQ(SwitchImage("Music").sprite, menu().toggleOnSprite);
    EXPECT_FALSE(sound().MusicAudioSource->mute);
    EXPECT_FLOAT_EQ(sound().MusicAudioSource->volume, 0.4f);
}

TEST_F(SettingsScreen_, ADraggedVolumeIsWrittenOnceTheSliderIsLetGo) {
    Slider& effects = RowSlider("Sound/Volume");
    // Stands in for a mouse button held on the slider. During three steps the value is heard but
    // not saved, which spares the file a write for every movement; one step after the release it
    // is there.
    effects.pressed = true;
    effects.SetValue(0.7f);
    h->Step(3);
    EXPECT_FLOAT_EQ(sound().SoundAudioSourceOne->volume, 0.7f) << "heard at once";
    // The test began without a settings file, so an empty result here means that the member has
    // not been written at all.
    EXPECT_FALSE(Stored("effectsVolume")) << "not written while the drag goes on";
    effects.pressed = false;
    h->Step();
    EXPECT_EQ(Stored("effectsVolume"), 0.7f);
}

}  // namespace
