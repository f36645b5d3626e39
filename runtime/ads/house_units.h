#pragma once
// The house ad network's units: what each unit id fills with, how fast and how reliably. Read from
// content/ads.json; tests build their own.
#include <array>
#include <string>
#include <vector>

#include "platform/ads.h"

namespace ads {

// The creatives the house network draws, all of the game's own.
enum class Creative { OtherMode, Armory, Duel };

struct HouseUnit {
    std::string id;
    AdFormat format = AdFormat::Interstitial;
    double fillRate = 1;          // chance that a load fills, 0..1
    double loadLatency = 0.5;     // seconds of real time before the load answers
    double showFailureRate = 0;   // chance that a show fails, 0..1
    double expirySeconds = 3600;  // a loaded ad is usable this long
    Creative creative = Creative::OtherMode;
    double duration = 5;          // seconds a full-screen ad runs (a rewarded ad must run this long)
    Reward reward{"coins", 1};
    AdValue paid{"USD", 0};       // 0: no paid event
};

struct HouseContent {
    std::vector<HouseUnit> units;        // the test units among them
    std::array<std::string, 5> testIds;  // by AdFormat
    const HouseUnit* Find(const std::string& id) const;
};

// Throws engine::JsonError naming the file, the JSON path and what was expected.
HouseContent ReadHouseContent(const std::string& file);
// The test units: one per format, always filling, as a network's published test ids do.
HouseUnit TestUnit(AdFormat format, const std::string& id);

}  // namespace ads
