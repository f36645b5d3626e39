/*
 * Publishes the player's name to the network service and keeps it in the preferences, so Start can
 * restore it, or use Guest where none is stored.
 */
#include "duel/player_name_input.h"

#include "platform/net.h"

namespace quiver {

using namespace engine;

std::string PlayerNameInput::Shown(const std::string& name) {
    // Character starts are the bytes that are not UTF-8 continuation bytes.
    int characters = 0;
    size_t cut = name.size();
    for (size_t i = 0; i < name.size(); ++i) {
        if ((static_cast<unsigned char>(name[i]) & 0xC0) == 0x80) continue;
        // Remembers where the twelfth character starts. A name of 13 keeps its first 11 and the
        // ellipsis makes 12, while a name of exactly 12 is returned whole.
        if (characters == kShownCharacters - 1) cut = i;
        if (++characters > kShownCharacters) return name.substr(0, cut) + "\u2026";
    }
    return name;
}

void PlayerNameInput::Start() {
    if (!field) field = GetComponent<InputField>();
    std::string name = "Guest";
    if (field && PlayerPrefs::HasKey(prefPlayerNameString)) {
        name = PlayerPrefs::GetString(prefPlayerNameString);
        field->SetTextWithoutNotify(name);
    }
    net::Network::SetNickName(name);
}

void PlayerNameInput::SetPlayerName(const std::string& val) {
    net::Network::SetNickName(val);
    PlayerPrefs::SetString(prefPlayerNameString, val);
    if (field) field->SetTextWithoutNotify(val);
}

}  // namespace quiver
