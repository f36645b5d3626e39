#include "app/full_screen_ad.h"

#include "platform/engine.h"
#include "runtime/ads/house_network.h"
#include "runtime/core/ui_hit_test.h"

namespace quiver::app {

using namespace engine;

namespace {

// A tap on the middle of the button: it counts only when the button is what the finger meets there.
bool Tap(Button* button) {
    auto* rect = button ? button->GetComponent<RectTransform>() : nullptr;
    if (!rect) return false;
    const Vector2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    const Rect r = rect->ScreenRect(screen);
    if (HitTestUi(screen, {r.x + r.width / 2, r.y + r.height / 2}).target != button) return false;
    return button->Press();
}

}  // namespace

bool FullScreenAdShowing(bool closeWhenWatched) {
    ads::HouseNetwork* network = ads::HouseNetwork::Current();
    ads::HouseFullScreenAd* ad = network ? network->showing() : nullptr;
    if (!ad) return false;
    if (closeWhenWatched && ad->watched) {
        GameObject* close = GameObject::Find("HouseAds/FullScreen/Close");
        Tap(close ? close->GetComponent<Button>() : nullptr);
    }
    return true;
}

}  // namespace quiver::app
