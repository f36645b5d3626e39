// Cross-promotion: the promoted apps of "SDK_CP_Data", their images downloaded at ad start-up, the
// full-screen promotion in the interstitial rotation and its close countdown.
#include <nlohmann/json.hpp>

#include "platform/engine/web_texture.h"
#include "services/cs_utility.h"

namespace quiver {

using namespace engine;

// Turns the JSON text into promotions in two stages: entries are checked here, and each accepted
// one joins its list only when its image has arrived. The lists are therefore in order of download
// completion, not in the order of the data, and may still be empty when this returns.
void CSUtility::fetchCPData() {
    interCPFinalData.clear();
    IconCPFinalData.clear();
    if (SDK_CP_Data.size() < 10) {
        log("There is no CP Data to load. Check configurations.");
        return;
    }
    if (CPDataReady) return;
    // With exceptions switched off, broken JSON yields a discarded value, which is not an object
    // and so ends in the check below.
    const nlohmann::json data = nlohmann::json::parse(SDK_CP_Data, nullptr, false);
    if (!data.is_object()) {
        log("CP Data is not a JSON object; no promotions this run.");
        return;
    }
    Ref<CSUtility> self(this);
    // Captures by reference are fine here because the lambda runs only inside this method. The
    // download callback further down can outlive the parsed data, so it captures copies.
    auto each = [&](const char* list, bool fullScreen) {
        auto it = data.find(list);
        if (it == data.end()) return;
        if (!it->is_array()) {
            log(std::string("CP Data: \"") + list + "\" is not a list; left out.");
            return;
        }
        if (it->size() > kMaxPromotions)
            log(std::string("CP Data: \"") + list + "\" has " + std::to_string(it->size()) + " entries; the first " +
                std::to_string(kMaxPromotions) + " are used.");
        size_t n = 0;
        for (const nlohmann::json& e : *it) {
            // Malformed entries count towards the limit too: with 20 allowed, the entry at index
            // 20 stops the loop even if earlier ones were left out.
            if (n++ >= kMaxPromotions) break;
            // Gives null for an entry that is not an object, a missing key or a value that is not
            // text. Otherwise it points into the parsed data, so the strings are copied into the
            // CPTexture before that data goes away.
            auto text = [&](const char* key) -> const std::string* {
                auto f = e.is_object() ? e.find(key) : e.end();
                return e.is_object() && f != e.end() && f->is_string() ? f->get_ptr<const std::string*>() : nullptr;
            };
            const std::string *package = text("package"), *image = text("ImageLink"), *id = text("id");
            if (!package || !image || !id) {
                log(std::string("CP Data: an entry of \"") + list + "\" lacks a text \"package\", \"ImageLink\" or \"id\"; left out.");
                continue;
            }
            CPTexture entry{nullptr, *package, *id};
            // Mutable, because the arriving image is moved into the lambda's own copy of the
            // entry. The first full-screen image sets CPDataReady; icons do not.
            setCPTexture(*image, [self, entry, fullScreen](std::shared_ptr<const Texture2D> texture) mutable {
                CSUtility* hub = self.get();
                if (!hub) return;
                entry.mTexture = std::move(texture);
                if (fullScreen) {
                    hub->interCPFinalData.push_back(entry);
                    hub->CPDataReady = true;
                } else {
                    hub->IconCPFinalData.push_back(entry);
                }
            });
        }
    };
    each("iconAdsdata", false);
    each("InterstatialAdsdata", true);
}

// The callback runs only with an image. A failed download is logged and its promotion never enters
// a list.
void CSUtility::setCPTexture(const std::string& url, std::function<void(std::shared_ptr<const Texture2D>)> callback) {
    Ref<CSUtility> self(this);
    WebTexture::Get(url, [self, callback = std::move(callback)](std::shared_ptr<const Texture2D> texture, const std::string& error) {
        CSUtility* hub = self.get();
        if (!hub) return;
        if (texture) callback(std::move(texture));
        else hub->log(error);
    });
}

// Percent-encodes the package name byte by byte, leaving letters, digits, dot, underscore and
// hyphen as they are. A plus sign is 0x2B, so c >> 4 gives 2, c & 15 gives 11, and the result is
// %2B. Without a store address the link is empty, which onAdCPClicked takes as nothing to open.
std::string CSUtility::getLink(const CPTexture& promotion) const {
    if (StoreDetailsPageUrl.empty()) return {};
    std::string encoded;
    static const char* hex = "0123456789ABCDEF";
    // Unsigned, so that bytes above 127 stay valid for isalnum and give table indexes from 0 to
    // 15.
    for (unsigned char c : promotion.appPackage) {
        if (std::isalnum(c) || c == '.' || c == '_' || c == '-') {
            encoded += static_cast<char>(c);
        } else {
            encoded += '%';
            encoded += hex[c >> 4];
            encoded += hex[c & 15];
        }
    }
    // An address that already has a query gets the id as a further parameter.
    return StoreDetailsPageUrl + (StoreDetailsPageUrl.find('?') == std::string::npos ? "?id=" : "&id=") + encoded;
}

// Shows the promotion at CpInterIndex, or hands the turn to ShowInterestitial when promotions are
// off, not ready or lack an image. cpHasFailed is set before that call so that it is already
// visible inside it.
void CSUtility::showCPAd() {
    log("Trying to Show CP Ad.");
    if (!interCPFinalData.empty() && EnableCrossPromo && CPDataReady) {
        if (CpInterIndex < 0 || CpInterIndex >= static_cast<int32_t>(interCPFinalData.size())) CpInterIndex = 0;
        const CPTexture& entry = interCPFinalData[static_cast<size_t>(CpInterIndex)];
        if (entry.mTexture) {
            // Remembers which banners were up before hiding them; onCPAdClosed uses these flags to
            // bring them back.
            if (bannerBeingShown) {
                CpClosedBannerWasBeingShown = true;
                hideBanner();
            }
            if (BigbannerBeingShown) {
                CpClosedBigBannerWasBeingShown = true;
                hideBigBanner();
            }
            if (Image* image = CPImage.get()) {
                auto sprite = std::make_shared<Sprite>();
                sprite->name = entry.id;
                sprite->texture = entry.mTexture;
                image->sprite = sprite;
                image->preserveAspect = true;
            }
            if (GameObject* cross = crossImage.get()) cross->SetActive(false);
            if (GameObject* panel = CPInter.get()) panel->SetActive(true);
            onAdCPShown();
            return;
        }
        log("Cannot Show CP. Texture is Null.");
    } else {
        log("There no Data for CP or CP is Disabled. Stoping execution ");
    }
    cpHasFailed = true;
    ShowInterestitial();
}

// Needs the valid CpInterIndex that showCPAd has just ensured, as the entry is read without a
// range check. Sound stays paused until onCPAdClosed.
void CSUtility::onAdCPShown() {
    // Set before the routine starts, because startAdCloseTimer counts this field down.
    timer = 3;
    if (Text* t = timerText.get()) t->SetText("3");
    if (GameObject* g = CrossAdTimer.get()) g->SetActive(true);
    if (Button* close = CPAdClose.get()) close->interactable = false;
    StartRoutine(startAdCloseTimer());
    CPisBeingShown = true;
    logSimpleEvent("CP_Inter_" + interCPFinalData[static_cast<size_t>(CpInterIndex)].id + "_Shown");
    AudioListener::SetPause(true);
    lastAdShownTime = DateTime::UtcNow();
}

Routine CSUtility::startAdCloseTimer() {
    // From 3 the text goes to 2, 1 and 0 at one-second steps, so closing becomes possible after
    // about three seconds.
    while (timer > 0) {
        co_await WaitForSecondsRealtime(1);
        --timer;
        if (Text* t = timerText.get()) t->SetText(std::to_string(timer));
    }
    if (GameObject* g = CrossAdTimer.get()) g->SetActive(false);
    if (GameObject* cross = crossImage.get()) cross->SetActive(true);
    if (Button* close = CPAdClose.get()) close->interactable = true;
}

void CSUtility::onCPAdClosed() {
    if (GameObject* panel = CPInter.get()) panel->SetActive(false);
    // Moves on to the next promotion and wraps: with three entries, index 2 becomes 3 and then 0.
    // An empty list also gives 0.
    ++CpInterIndex;
    if (CpInterIndex >= static_cast<int32_t>(interCPFinalData.size())) CpInterIndex = 0;
    CPisBeingShown = false;
    if (CpClosedBannerWasBeingShown) {
        ShowBanner(CurrentSimpleBannerSize, CurrentSimpleBannerPosition, false);
        CpClosedBannerWasBeingShown = false;
    }
    if (CpClosedBigBannerWasBeingShown) {
        // The big banner returns only if its hide request still stands; the remembered flag is
        // cleared either way.
        if (bigBannerHideCallSent) showBigBanner(CurrentBigBannerPosition);
        CpClosedBigBannerWasBeingShown = false;
    }
    AudioListener::SetPause(false);
}

// Logs the click and opens the store page before onCPAdClosed, which advances the index and would
// make this entry the wrong one. The promotion closes even when there is no link.
void CSUtility::onAdCPClicked() {
    if (GameObject* panel = CPInter.get()) panel->SetActive(false);
    if (CpInterIndex >= 0 && CpInterIndex < static_cast<int32_t>(interCPFinalData.size())) {
        const CPTexture& entry = interCPFinalData[static_cast<size_t>(CpInterIndex)];
        logSimpleEvent("CP_Inter_" + entry.id + "_Clicked");
        if (const std::string link = getLink(entry); !link.empty()) Application::OpenURL(link);
    }
    onCPAdClosed();
}

}  // namespace quiver
