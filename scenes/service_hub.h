#pragma once
// The service hub's object (built in the start scene, kept for the whole run) and the menu's
// consent dialog.
#include <string>

namespace engine {
class GameObject;
}

namespace quiver {

// The hub "CSUtility" with its values from <contentDirectory>/hub.json, the app-open backdrop
// "CSUtility/OpenAdBG" and the offer panel "CSUtility/RewardPanel" (its decline button
// "CSUtility/RewardPanel/Dialog/NoThanks") and the full-screen promotion "CSUtility/CPInter" (its
// image "CSUtility/CPInter/CPImage" opens the store, "CSUtility/CPInter/CPAdClose" closes it once
// its countdown has run). A hub.json that fails its checks is logged with its file and
// JSON path, and the hub keeps its built-in values.
void BuildServiceHub(const std::string& startSceneName, const std::string& menuSceneName, const std::string& contentDirectory);

// "ConsentCanvas" with the dialog "ConsentCanvas/Dialog" (buttons "ConsentCanvas/Dialog/Card/Yes",
// ".../No", ".../PrivacyPolicy", ".../Terms"). The menu controller stays inactive until the dialog
// has been answered once.
void BuildConsentDialog(engine::GameObject* menuController, const std::string& contentDirectory);

}  // namespace quiver
