#pragma once
// The HUD's arrow count: the kit's weapon writes its loaded and reserve counts here every frame;
// the text is redrawn only when a count changed.
#include "platform/engine.h"
#include "platform/fpskit.h"

namespace quiver {

class AmmoText : public fps::AmmoDisplay {
public:
    // No real count takes this value, so the first frame after activation always draws.
    static constexpr int kNotDrawn = -512;

    int oldAmmo = kNotDrawn;
    int oldAmmo2 = kNotDrawn;
    engine::Color textColor = engine::Color::white();
    engine::Text* uiTextComponent = nullptr;  // the text on this object, taken on activation

    void OnEnable() override;
    void LateUpdate() override;
};

}  // namespace quiver
