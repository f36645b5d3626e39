/*
 * Ties the HUD to one player: SetTarget fills in the name and hooks up the leave button, and
 * Update removes the HUD once that player is gone.
 */
#include "duel/player_ui.h"

#include "duel/player_manager.h"
#include "duel/player_name_input.h"
#include "platform/engine/ui_null_safe.h"
#include "platform/net.h"

namespace quiver {

using namespace engine;

void PlayerUI::SetTarget(PlayerManager* target) {
    if (!target) {
        Debug::LogError("PlayerUI: SetTarget was given no PlayerManager");
        return;
    }
    _target = target;
    // Tells a HUD that has lost its player from one not yet given any, which must stay.
    hadTarget_ = true;
    SetText(PlayerNameText, PlayerNameInput::Shown(target->OwnerName()));
    if (LeaveBtn) LeaveBtn->onClick.AddListener([this] {
        if (PlayerManager* t = _target.get()) t->LeaveRoom();
    });
}

void PlayerUI::LeaveGame() {
    Show(loadingScreen, true);
    net::Network::LeaveRoom();
}

void PlayerUI::Update() {
    // The player this HUD shows has gone (left the room): so does the HUD.
    if (hadTarget_ && !_target) Object::Destroy(gameObject());
}

}  // namespace quiver
