/*
 * Turns the JSON content file into the table in which the house network looks up its units.
 * ReadHouseContent takes the five test ids first and makes a fixed unit for each, then appends the
 * units the file describes, holding every new id against those already taken. Ranges and allowed
 * fields are stated at the point of reading, so a bad file is refused here and not when an ad is
 * loaded.
 */
#include "runtime/ads/house_units.h"

#include <set>

#include "platform/engine/json_content.h"

namespace ads {

// The pointer leads into units and holds only until that vector changes. Null means the id is
// unknown.
const HouseUnit* HouseContent::Find(const std::string& id) const {
    for (const HouseUnit& u : units)
        if (u.id == id) return &u;
    return nullptr;
}

// Fill rate and show failure rate keep their defaults of 1 and 0, so no random draw can make a
// test unit fail.
HouseUnit TestUnit(AdFormat format, const std::string& id) {
    HouseUnit u;
    u.id = id;
    u.format = format;
    u.loadLatency = 0.2;
    u.duration = format == AdFormat::Rewarded || format == AdFormat::RewardedInterstitial ? 5 : 3;
    u.creative = Creative::Armory;
    return u;
}

namespace {
AdFormat Format(const engine::JsonValue& v) {
    return v.Choice<AdFormat>({{"banner", AdFormat::Banner},
                               {"interstitial", AdFormat::Interstitial},
                               {"rewarded", AdFormat::Rewarded},
                               {"rewardedInterstitial", AdFormat::RewardedInterstitial},
                               {"appOpen", AdFormat::AppOpen}});
}
}  // namespace

HouseContent ReadHouseContent(const std::string& file) {
    const auto doc = engine::JsonDocument::Read(file);
    const engine::JsonValue root = doc.Root();
    root.OnlyFields({"testIds", "units"});
    HouseContent c;
    const engine::JsonValue tests = root["testIds"];
    tests.OnlyFields({"banner", "interstitial", "rewarded", "rewardedInterstitial", "appOpen"});
    // Each id goes to the index of its format's numeric value, so the enum's values have to run
    // from 0 to 4.
    c.testIds[static_cast<int>(AdFormat::Banner)] = tests["banner"].NonEmptyText();
    c.testIds[static_cast<int>(AdFormat::Interstitial)] = tests["interstitial"].NonEmptyText();
    c.testIds[static_cast<int>(AdFormat::Rewarded)] = tests["rewarded"].NonEmptyText();
    c.testIds[static_cast<int>(AdFormat::RewardedInterstitial)] = tests["rewardedInterstitial"].NonEmptyText();
    c.testIds[static_cast<int>(AdFormat::AppOpen)] = tests["appOpen"].NonEmptyText();
    std::set<std::string> seen(c.testIds.begin(), c.testIds.end());
    // The set drops duplicates: two equal ids leave four entries against five.
    if (seen.size() != c.testIds.size()) tests.Expected("five different test ids");
    // The position doubles as the format, which relies on the placement above.
    for (size_t f = 0; f < c.testIds.size(); ++f) c.units.push_back(TestUnit(static_cast<AdFormat>(f), c.testIds[f]));

    for (const engine::JsonValue& u : root["units"].Items(1)) {
        u.OnlyFields({"id", "format", "fillRate", "loadLatency", "showFailureRate", "expirySeconds", "creative",
                      "duration", "reward", "paid"});
        HouseUnit unit;
        unit.id = u["id"].NonEmptyText();
        // The insert fails for an id that is taken, by a test unit or an earlier entry. Find
        // returns the first match, so a duplicate could never be reached.
        if (!seen.insert(unit.id).second) u["id"].Expected("an id no other unit or test id has");
        unit.format = Format(u["format"]);
        unit.fillRate = u["fillRate"].Float(0, 1);
        unit.loadLatency = u["loadLatency"].Float(0, 60);
        unit.showFailureRate = u["showFailureRate"].Float(0, 1);
        unit.expirySeconds = u["expirySeconds"].Float(1, 30 * 86400);
        unit.creative = u["creative"].Choice<Creative>(
            {{"otherMode", Creative::OtherMode}, {"armory", Creative::Armory}, {"duel", Creative::Duel}});
        unit.duration = u["duration"].Float(1, 60);
        // Left out, the reward stays at 1 "coins"; likewise a unit without "paid" keeps the value
        // 0 and raises no paid event.
        if (u.Has("reward")) {
            const engine::JsonValue r = u["reward"];
            r.OnlyFields({"type", "amount"});
            unit.reward = {r["type"].NonEmptyText(), r["amount"].Float(0)};
        }
        if (u.Has("paid")) {
            const engine::JsonValue p = u["paid"];
            p.OnlyFields({"currency", "micros"});
            unit.paid = {p["currency"].NonEmptyText(), p["micros"].Int(0)};
        }
        c.units.push_back(std::move(unit));
    }
    return c;
}

}  // namespace ads
