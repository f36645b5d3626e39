#include "app/launch.h"

#include <string>

#include "app/full_screen_ad.h"
#include "app/level_start.h"

#include "platform/engine.h"
#include "progression/menu.h"
#include "scenes/level_scene.h"
#include "scenes/menu_scene.h"
#include "services/cs_utility.h"

namespace quiver::app {

using namespace engine;

namespace {
bool PressAt(const char* path) {
    GameObject* g = GameObject::Find(path);
    Button* b = g ? g->GetComponent<Button>() : nullptr;
    return b && b->Press();
}
}  // namespace

bool PlayerLaunch::inLevel() const {
    return levelStarted_ && SceneManager::GetActiveScene().buildIndex == kLevelBuildIndex;
}

void PlayerLaunch::BeforeFrame() {
    if (FullScreenAdShowing(/*closeWhenWatched=*/o_.bot)) return;
    // The answer is pressed in the frame after the dialog has shown, as a player would.
    if (o_.consent && !answered_ && GameObject::Find("ConsentCanvas/Dialog")) {
        if (dialogSeen_) answered_ = PressAt(*o_.consent ? "ConsentCanvas/Dialog/Card/Yes" : "ConsentCanvas/Dialog/Card/No");
        dialogSeen_ = true;
        return;
    }
    if (!o_.mode || levelStarted_) return;
    if (SceneManager::GetActiveScene().buildIndex != kMenuBuildIndex) return;
    Menu* menu = Menu::instance.get();
    if (!menu || !menu->isActiveAndEnabled()) return;  // the consent dialog still waits
    // A player's taps to a level take a moment: the ad network has started by then.
    CSUtility* hub = CSUtility::Instance();
    if (hub && !hub->AdsSDKInitialized) return;
    if (menuSince_ < 0) menuSince_ = Time::time();
    if (Time::time() - menuSince_ < kTapsToALevelSeconds) return;
    // The menu's own start of a level, without spending power: the level and its cards stored, the
    // interstitial request, then the level scene.
    const std::string error = PrepareLevelStart(*o_.mode, *o_.level, Application::contentDirectory(), o_.bot);
    if (!error.empty()) Debug::LogError(error);
    if (hub) hub->ShowInterestitial();
    SceneManager::LoadScene(kLevelBuildIndex);
    levelStarted_ = true;
}

}  // namespace quiver::app
