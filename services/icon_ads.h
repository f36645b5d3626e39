#pragma once
// A promotion icon placed in one of the game's screens. Each time its object becomes visible it
// takes the next icon promotion of the hub (all icons share one list and one index, so successive
// icons go through the promotions in turn) and pulses; without a promotion to show it hides its
// image until the next time its screen opens. A press opens the promoted app's store page.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/engine.h"
#include "services/cs_utility.h"
#include "services/pulse.h"

namespace quiver {

class IconAds : public Pulse {
public:
    engine::Ref<engine::Image> CPImage;   // the icon's image; its object is what hides
    std::optional<CSUtility::CPTexture> mData;  // the promotion shown

    // Shared by every icon for the whole run.
    static inline std::vector<CSUtility::CPTexture> mList;
    static inline int32_t cpIconIndex = 0;

    void OnEnable() override;
    void onAdClicked();

private:
    void HideIcon();
};

}  // namespace quiver
