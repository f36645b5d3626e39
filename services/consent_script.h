#pragma once
// The consent dialog of the main menu: asked once, on first start, before the main menu shows. It
// starts the ad network (the hub's initCSUtility) on every visit to the menu once answered.
//
// The answer itself is kept under "ConsentPersonalized" (1 yes, 0 no): a player who said no gets
// non-personalised ad requests on this and every later start. "ConsentAccepted" is 1 for both
// answers, so the dialog never shows again.
#include <string>

#include "platform/engine.h"

namespace quiver {

class ConsentScript : public engine::Component {
public:
    engine::Ref<engine::GameObject> dilog;           // the dialog: the first child of this object
    engine::Ref<engine::GameObject> mainmenuscript;  // the menu controller's object, inactive until answered
    std::string PrivacyPolicyLink;                   // empty: the built-in policy page
    std::string TermConditionsLink;                  // empty: no terms page, the button is hidden
    std::string builtInPrivacyPolicy;                // the page the menu's privacy button opens

    void Start() override;
    void Yes();
    void No();
    void openPrivacyPolicy();
    void openTermPolicy();

private:
    void Answer(bool personalized);
    engine::Routine InitilizedSDKs();
};

}  // namespace quiver
