/*
 * Picks the next cross promotion when an icon is enabled, puts its texture on the icon's image and
 * reports showing and clicking to the hub. The list and the index are static, so they carry over
 * from one icon to the next, while the chosen promotion is kept per icon for the click.
 */
#include "services/icon_ads.h"

namespace quiver {

using namespace engine;

void IconAds::HideIcon() {
    if (Image* image = CPImage.get()) image->gameObject()->SetActive(false);
}

void IconAds::OnEnable() {
    CSUtility* hub = CSUtility::Instance();
    if (!hub) {
        HideIcon();
        return;
    }
    if (!hub->EnableCrossPromoIcon) {
        hub->log("CP Icon Ads are disabled. Hiding the icon.");
        HideIcon();
        return;
    }
    const std::vector<CSUtility::CPTexture>* list = hub->getIconCPData();
    if (!list) {
        mList.clear();
        hub->log("CP Icon Data is Null. Returning");
        HideIcon();
        return;
    }
    mList = *list;
    // An icon hidden on an earlier visit, before the images had arrived, shows again.
    Image* image = CPImage.get();
    if (image) image->gameObject()->SetActive(true);
    // With three promotions the index runs 0, 1, 2 and then 3, which wraps to 0 here. The test
    // also covers a list that has become shorter.
    if (cpIconIndex < 0 || cpIconIndex >= static_cast<int32_t>(mList.size())) cpIconIndex = 0;
    mData = mList[static_cast<size_t>(cpIconIndex)];
    if (!mData->mTexture) {
        hub->log("Cannot Show CP. Texture is Null.");
        return;
    }
    if (image) {
        auto sprite = std::make_shared<Sprite>();
        sprite->name = mData->id;
        sprite->texture = mData->mTexture;
        image->sprite = std::move(sprite);
        image->preserveAspect = true;
    }
    hub->logSimpleEvent("CP_Icon_" + mData->id + "_Shown");
    // Advances only after a promotion was really shown.
    ++cpIconIndex;
}

void IconAds::onAdClicked() {
    CSUtility* hub = CSUtility::Instance();
    if (!hub || !mData) return;
    if (const std::string link = hub->getLink(*mData); !link.empty()) Application::OpenURL(link);
    hub->logSimpleEvent("CP_Icon_" + mData->id + "_Clicked");
}

}  // namespace quiver
