#pragma once
// The house network's creatives: the game's own ads for the other mode, the armory and the duel,
// drawn with the engine's UI.
#include <functional>

#include "platform/ads.h"
#include "platform/engine.h"
#include "runtime/ads/house_units.h"

namespace ads {

// "FullScreen" under the overlay: the creative over the whole screen ("FullScreen/Creative", a
// button), the countdown text "FullScreen/Countdown" and the close control "FullScreen/Close".
void BuildFullScreen(engine::GameObject* overlay, Creative creative, AdFormat format, std::function<void()> onClose,
                     std::function<void()> onClick);
// The creative filling a banner's rect; `big` for the medium rectangle.
void BuildBannerCreative(engine::GameObject* banner, Creative creative, bool big);

}  // namespace ads
