/*
 * Looks up three settings by key on each call and puts a fallback in place of a missing one, so
 * callers get plain strings and have no optional to test.
 */
#include "scenes/link_addresses.h"

#include "platform/engine/app.h"
#include "platform/engine/settings.h"

namespace quiver {

LinkAddresses ReadLinkAddresses() {
    using engine::PlayerSettings;
    LinkAddresses a;
    a.storePage = PlayerSettings::GetString("storePageUrl").value_or("");
    a.developerPage = PlayerSettings::GetString("developerPageUrl").value_or("");
    a.privacyPolicy = PlayerSettings::GetString("privacyPolicyUrl")
                          .value_or("file://" + engine::Application::contentDirectory() + "/privacy.html");
    return a;
}

}  // namespace quiver
