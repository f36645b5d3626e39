#pragma once
// The pages the game's link buttons open: the game's store page (rate), the maker's page (more
// games) and the privacy policy. They come from the player's settings (members "storePageUrl",
// "developerPageUrl", "privacyPolicyUrl"); the game names no address of its own. Without a privacy
// address the button opens the privacy notice shipped with the game's content. An empty address
// means the button has nothing to open and is hidden.
#include <string>

namespace quiver {

struct LinkAddresses {
    std::string storePage, developerPage, privacyPolicy;
};

LinkAddresses ReadLinkAddresses();

}  // namespace quiver
