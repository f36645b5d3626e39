#include "aiming/ammo_text.h"

#include <string>

namespace quiver {

void AmmoText::OnEnable() {
    uiTextComponent = GetComponent<engine::Text>();
    oldAmmo = kNotDrawn;
    oldAmmo2 = kNotDrawn;
    if (engine::GameObject* panel = gameObject()->parent()) panel->SetActive(true);
}

// After Update, so the counts the weapon wrote this frame are the ones drawn.
void AmmoText::LateUpdate() {
    if (ammoGui == oldAmmo && ammoGui2 == oldAmmo2) return;
    if (uiTextComponent) {
        uiTextComponent->SetText(showMags ? std::to_string(ammoGui) + " / " + std::to_string(ammoGui2)
                                          : std::to_string(ammoGui2));
        uiTextComponent->color = textColor;
    }
    oldAmmo = ammoGui;
    oldAmmo2 = ammoGui2;
}

}  // namespace quiver
