#pragma once
// A cross-promotion icon for a screen of the game.
#include "scenes/ui_builder.h"

namespace quiver {

// The pulsing holder "PromoIcon" at `place` with its pressable image "PromoIcon/Icon", marked
// "AD" in its corner. The image shows the hub's next icon promotion each time the screen opens,
// and stays hidden while there is none.
engine::GameObject* BuildPromotionIcon(engine::GameObject* parent, const ui::Place& place);

}  // namespace quiver
