/*
 * Builds two UI trees in code: the hub canvas with its ad overlays, and the dialog that asks for
 * consent before the menu starts. Both functions read hub.json through LoadHubSettings and carry
 * on with built-in values when it yields none. Widgets reach the CSUtility, RewardedInterPanel and
 * ConsentScript components through plain pointer fields, and button presses come back through
 * lambdas that hold pointers to those components. The overlays start hidden, while the dialog's
 * visibility depends on a saved preference.
 */
#include "scenes/service_hub.h"

#include "platform/ads.h"
#include "platform/engine.h"
#include "platform/engine/icons.h"
#include "scenes/link_addresses.h"
#include "scenes/ui_builder.h"
#include "services/consent_script.h"
#include "services/cs_utility.h"
#include "services/hub_settings.h"
#include "services/pulse.h"
#include "services/rewarded_inter_panel.h"
#include "store/constants.h"

namespace quiver {

using namespace engine;

void BuildServiceHub(const std::string& startSceneName, const std::string& menuSceneName, const std::string& contentDirectory) {
    // A repeated call returns here before anything is read or created, so its scene names and
    // content directory are ignored.
    if (CSUtility::Instance()) return;  // one hub per run
    GameObject* root = ui::MakeCanvas("CSUtility", 20000);  // over the scenes' UI, under the ads
    auto* hub = root->AddComponent<CSUtility>();
    hub->SplashSceneName = startSceneName;
    hub->MainMenuSceneName = menuSceneName;
    const std::string file = contentDirectory + "/hub.json";
    HubSettingsResult settings = LoadHubSettings(file);
    // Every unit id of an enabled format names a unit the running ad network serves, of that format
    // (a network without test ids is none).
    if (settings.value && !ads::MobileAds::TestUnitId(ads::AdFormat::Banner).empty())
        settings.error = settings.value->UnknownUnit(file);
    // The value can hold a parsed file while the error names a unit rejected just above, so both
    // are tested. The file is applied as a whole or not at all.
    if (settings.value && settings.error.empty()) {
        settings.value->ApplyTo(*hub);
    } else {
        // Not fatal: the overlays below are still built, so the hub's widget fields are filled
        // whether or not hub.json was usable.
        Debug::LogError("the service hub keeps its built-in values: " + settings.error);
    }

    GameObject* backdrop = ui::MakePanel(root, "OpenAdBG", ui::Place::Fill(), {Color::black(), 0});
    backdrop->SetActive(false);
    hub->OpenAdBG = backdrop;

    GameObject* shade = ui::MakePanel(root, "RewardPanel", ui::Place::Fill(), ui::style::Shade);
    GameObject* dialog = ui::MakePanel(shade, "Dialog", ui::Place::Center({0, 0}, {900, 560}), ui::style::Dialog);
    Text* offer = ui::MakeLabel(dialog, "Offer", "", ui::Place::Top(110, -50), {.fontSize = 60, .bold = true});
    ui::MakeLabel(dialog, "Line", "A REWARDED AD STARTS IN", ui::Place::Top(60, -170), {.fontSize = 34});
    Text* digit = ui::MakeLabel(dialog, "Countdown", "5", ui::Place::Center({0, -10}, {200, 140}),
                                {.fontSize = 110, .color = {1, 0.8f, 0.25f, 1}, .bold = true});
    // The panel component sits on the shade, so switching the shade off takes the dialog and this
    // component with it. The NoThanks button, a descendant of the shade, keeps a raw pointer to
    // it.
    auto* panel = shade->AddComponent<RewardedInterPanel>();
    panel->msg = digit;
    panel->RewardMsg = offer;
    ui::MakeTextButton(dialog, "NoThanks", "NO THANKS", ui::Place::Bottom({0, 40}, {360, 96}),
                       [panel] { panel->Nothanks(); }, ui::style::Secondary);
    shade->SetActive(false);
    hub->RewardPanel = panel;

    // The full-screen promotion: the image and the pulsing install button lead to the store at
    // once, the close cross shows after its 3-second countdown.
    GameObject* promotion = ui::MakePanel(root, "CPInter", ui::Place::Fill(), {{0, 0, 0, 0.94f}, 0});
    // Stretched over the screen: size -400 leaves 200 units at the left and right, and size -280
    // with the shift of 60 leaves 80 above and 200 below. The install button ends 50 + 110 = 160
    // units up, so the image clears it.
    Image* image = ui::MakeImage(promotion, "CPImage", nullptr, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 60}, {-400, -280}});
    image->preserveAspect = true;
    auto* clickable = image->gameObject()->AddComponent<Button>();
    clickable->targetGraphic = image;
    Button* install = ui::MakeTextButton(promotion, "Install", "INSTALL", ui::Place::Bottom({0, 50}, {420, 110}),
                                         [hub] { hub->onAdCPClicked(); }, ui::style::Positive);
    install->gameObject()->AddComponent<InstallButtonAnimation>();
    Button* close = ui::MakeButton(promotion, "CPAdClose", ui::Place::At({1, 1}, {-80, -80}, {110, 110}), {},
                                   {{0, 0, 0, 0}, 0});
    GameObject* cross = ui::MakeImage(close->gameObject(), "Cross", Icons::Get(Icon::Close, 128, true), ui::Place::Fill())->gameObject();
    GameObject* countdown = ui::MakePanel(close->gameObject(), "CrossAdTimer", ui::Place::Fill(), {{0, 0, 0, 0.5f}, 55});
    Text* digits = ui::MakeLabel(countdown, "Text", "3", ui::Place::Fill(), {.fontSize = 56, .bold = true});
    // Hidden separately from the root, which has to stay active because it carries the CSUtility
    // component.
    promotion->SetActive(false);
    hub->CPInter = promotion;
    hub->CPImage = image;
    hub->CPImageClickable = clickable;
    hub->CPAdClose = close;
    hub->crossImage = cross;
    hub->CrossAdTimer = countdown;
    hub->timerText = digits;
}

void BuildConsentDialog(GameObject* menuController, const std::string& contentDirectory) {
    GameObject* canvas = ui::MakeCanvas("ConsentCanvas", 10000);
    auto* consent = canvas->AddComponent<ConsentScript>();
    consent->mainmenuscript = menuController;
    // A value is enough here, because the ad unit check in BuildServiceHub has no bearing on these
    // two links. Without a value both keep the defaults of ConsentScript.
    if (const HubSettingsResult s = LoadHubSettings(contentDirectory + "/hub.json"); s.value) {
        consent->PrivacyPolicyLink = s.value->PrivacyPolicyLink;
        consent->TermConditionsLink = s.value->TermConditionsLink;
    }
    consent->builtInPrivacyPolicy = ReadLinkAddresses().privacyPolicy;

    GameObject* dialog = ui::MakePanel(canvas, "Dialog", ui::Place::Fill(), {{0.05f, 0.07f, 0.09f, 0.96f}, 0});
    GameObject* card = ui::MakePanel(dialog, "Card", ui::Place::Center({0, 0}, {1200, 720}), ui::style::Dialog);
    ui::MakeLabel(card, "Title", "YOUR DATA, YOUR CHOICE", ui::Place::Top(100, -40), {.fontSize = 58, .bold = true});
    // Wrapped within the card's margins, clear of its edges.
    ui::MakeLabel(card, "Text",
                  "Quiver shows ads to stay free. May we use your data to show you ads that suit you? "
                  "If you say no, you still see ads, but not personalised ones.",
                  ui::Place::Top(200, -170, 1060), {.fontSize = 34});
    // The privacy policy sits beside the terms, or alone in the middle when there are none.
    const bool hasTerms = !consent->TermConditionsLink.empty();
    // With a width of 400, centres at -230 and 230 span -430 to -30 and 30 to 430, a gap of 60.
    // The No and Yes row below uses the same columns.
    ui::MakeTextButton(card, "PrivacyPolicy", "PRIVACY POLICY", ui::Place::At({0.5f, 0}, {hasTerms ? -230.f : 0.f, 200}, {400, 80}),
                       [consent] { consent->openPrivacyPolicy(); }, ui::style::Secondary);
    Button* terms = ui::MakeTextButton(card, "Terms", "TERMS", ui::Place::At({0.5f, 0}, {230, 200}, {400, 80}),
                                       [consent] { consent->openTermPolicy(); }, ui::style::Secondary);
    terms->gameObject()->SetActive(hasTerms);
    ui::MakeTextButton(card, "No", "NO", ui::Place::At({0.5f, 0}, {-230, 70}, {400, 100}), [consent] { consent->No(); },
                       ui::style::Secondary);
    ui::MakeTextButton(card, "Yes", "YES", ui::Place::At({0.5f, 0}, {230, 70}, {400, 100}), [consent] { consent->Yes(); },
                       ui::style::Positive);
    // Answered before: the dialog never shows and the menu starts at once.
    const bool answered = PlayerPrefs::GetInt(Constants::CONSENT_ACCEPTED, 0) != 0;
    // A preference that was not saved reads as 0 and counts as unanswered; a non-zero value skips
    // the dialog. Just the dialog is hidden, so the canvas and its ConsentScript stay active.
    dialog->SetActive(!answered);
    // The menu controller may be null. Nothing in this function switches it on again;
    // ConsentScript holds it as mainmenuscript for that.
    if (!answered && menuController) menuController->SetActive(false);
}

}  // namespace quiver
