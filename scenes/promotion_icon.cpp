#include "scenes/promotion_icon.h"

#include "services/icon_ads.h"

namespace quiver {

using namespace engine;

GameObject* BuildPromotionIcon(GameObject* parent, const ui::Place& place) {
    // The holder sees its screen open; the image is what hides, so the holder keeps seeing it.
    GameObject* holder = ui::MakeRect(parent, "PromoIcon", place);
    Image* image = ui::MakeImage(holder, "Icon", nullptr, ui::Place::Fill());
    image->preserveAspect = true;
    auto* button = image->gameObject()->AddComponent<Button>();
    button->targetGraphic = image;
    GameObject* badge = ui::MakePanel(image->gameObject(), "Badge", ui::Place::At({0, 1}, {6, -6}, {50, 28}), {{0, 0, 0, 0.65f}, 8});
    ui::MakeLabel(badge, "Text", "AD", ui::Place::Fill(), {.fontSize = 20, .bold = true});
    auto* icon = holder->AddComponent<IconAds>();
    icon->CPImage = image;
    button->onClick.AddListener([icon] { icon->onAdClicked(); });
    return holder;
}

}  // namespace quiver
