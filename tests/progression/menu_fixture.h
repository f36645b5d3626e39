#pragma once
// Boots the real menu scene headless: the start scene (0), the menu (1) with the game's content,
// and a stand-in level scene (2) so the play button's load can be seen. The store outlives the
// engine, so a test can quit and start the game again on the same progress.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "progression/daily_bonus.h"
#include "progression/economy_manager.h"
#include "progression/menu.h"
#include "progression/time_management.h"
#include "scenes/menu_scene.h"
#include "scenes/start_scene.h"
#include "services/sound_manager.h"
#include "store/constants.h"
#include "tests/support/harness.h"

namespace menu_tests {

inline const engine::DateTime kStart = engine::DateTime::FromCivil(2026, 12, 23, 12, 0, 0);

class MenuFixture : public testing::Test {
protected:
    void SetUp() override { Boot(); }

    // A fresh run of the game on the same store, its wall clock starting at `startUtc`.
    void Boot(engine::DateTime startUtc = kStart) {
        h.reset();
        testing_support::HarnessOptions o;
        o.startUtc = startUtc;
        o.store = &store;
        o.frameStep = 1.0 / 64;
        o.settings = settings;
        o.screenArea = screenArea;
        h.emplace(o);
        h->RegisterScene(quiver::kStartBuildIndex, quiver::kStartSceneName, [] { quiver::BuildStartScene(); });
        h->RegisterScene(quiver::kMenuBuildIndex, quiver::kMenuSceneName, [] { quiver::BuildMenuScene(); });
        h->RegisterScene(2, "Level", [] { engine::GameObject::Create("LevelRoot"); });
    }
    // The game from its start scene to the menu (the intro cannot play headless, so it ends at once).
    void StartGame() {
        AnswerConsent();
        h->LoadScene(quiver::kStartBuildIndex);
        for (int i = 0; i < 600 && ActiveScene() != quiver::kMenuBuildIndex; ++i) h->Step();
        ASSERT_EQ(ActiveScene(), quiver::kMenuBuildIndex);
    }
    // The menu on its own (it makes the timekeeper and the sound manager when they are missing).
    void OpenMenu() {
        AnswerConsent();
        h->LoadScene(quiver::kMenuBuildIndex);
        h->Step();
    }
    // The consent dialog was answered on an earlier start, so the menu starts at once.
    static void AnswerConsent() { engine::PlayerPrefs::SetInt(quiver::Constants::CONSENT_ACCEPTED, 1); }
    // Quits the running game (its quit handlers save) and keeps the store.
    void Quit() {
        h->engine().Quit();
        h.reset();
    }

    quiver::Menu& menu() { return *quiver::Menu::instance; }
    quiver::EconomyManager& econ() { return *quiver::EconomyManager::instance; }
    quiver::TimeManagement& tm() { return *quiver::TimeManagement::instance; }
    quiver::SoundManager& sound() { return *quiver::SoundManager::instance; }
    bool Shown(std::string_view path) { return h->Find(path) != nullptr; }
    bool Press(std::string_view path) { return h->Press(path); }
    std::string Text(std::string_view path) { return h->TextAt(path); }
    int ActiveScene() { return engine::SceneManager::GetActiveScene().buildIndex; }
    void SetPower(int bars) {
        tm().currentUserPower = bars;
        quiver::Constants::SetUserPower(bars);
    }
    // One press of the back key, and the frame after it.
    void Back() {
        h->input().SetKey(engine::KeyCode::Escape, true);
        h->Step();
        h->input().SetKey(engine::KeyCode::Escape, false);
        h->Step();
    }
    // Main menu -> mode -> level selection.
    void ToLevelSelection(int mode = 0) {
        ASSERT_TRUE(Press("MenuCanvas/MainMenu/Play"));
        ASSERT_TRUE(Press(mode == 0 ? "MenuCanvas/ModeSelection/Bow" : "MenuCanvas/ModeSelection/Gun"));
        h->StepSeconds(0.5);  // the side bar slides in
    }

    engine::MemoryStore store;
    engine::SettingsFile* settings = nullptr;  // the player's settings file, when a test gives one
    engine::Resolution screenArea{1920, 1080};
    std::optional<testing_support::Harness> h;
};

}  // namespace menu_tests
