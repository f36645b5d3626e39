#pragma once
// The duel panel's name field: the name other players see, kept under "PLAYER_NAME".
#include <string>

#include "platform/engine.h"

namespace quiver {

class PlayerNameInput : public engine::Component {
public:
    static constexpr const char* prefPlayerNameString = "PLAYER_NAME";
    // The HUD shows this many characters of a name, a longer one cut with "…" (the room keeps 24).
    static constexpr int kShownCharacters = 12;

    // A player's name as the duel HUD shows it.
    static std::string Shown(const std::string& name);
    engine::InputField* field = nullptr;  // on this object when unset

    // Bound to the field: the service's name and the stored one.
    void SetPlayerName(const std::string& val);

    void Start() override;
};

}  // namespace quiver
