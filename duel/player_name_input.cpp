#include "duel/player_name_input.h"

#include "platform/net.h"

namespace quiver {

using namespace engine;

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
