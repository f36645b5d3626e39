/*
 * Reads and writes the window choices in the player settings and fits a size to an area. Load
 * starts from the defaults and replaces only what is stored and valid, while the Keep functions
 * write back single choices.
 */
#include "runtime/core/window_settings.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/settings.h"

namespace engine::window_settings {
namespace {

// Window sizes and desktop coordinates the settings may hold; anything else is a damaged file.
constexpr int kLargestSide = 16384;

// Empty both for a missing member, silently, and for an unusable one, with a warning. The test
// also rejects NaN and infinity, so the cast to int stays in range.
std::optional<int> WholeNumber(const char* member, int lowest, int highest) {
    const std::optional<double> v = PlayerSettings::GetNumber(member);
    if (!v) return std::nullopt;
    if (*v != std::floor(*v) || *v < lowest || *v > highest) {
        Debug::LogWarning(std::string("settings: member \"") + member + "\" is " + std::to_string(*v) +
                          ", expected a whole number from " + std::to_string(lowest) + " to " + std::to_string(highest) +
                          "; its default is used");
        return std::nullopt;
    }
    return static_cast<int>(*v);
}

}  // namespace

Placement Load(Placement defaults) {
    Placement p = defaults;
    if (const auto v = PlayerSettings::GetBool(kFullscreen)) p.fullscreen = *v;
    if (const auto v = PlayerSettings::GetBool(kVsync)) p.vsync = *v;
    const auto w = WholeNumber(kWidth, 64, kLargestSide), h = WholeNumber(kHeight, 64, kLargestSide);
    // Width and height count only as a pair: a stored width of 900 with a bad height leaves the
    // default size.
    if (w && h) p.size = {*w, *h};
    // Negative values are valid, as a monitor left of or above the main one has them.
    const auto x = WholeNumber(kX, -kLargestSide, kLargestSide), y = WholeNumber(kY, -kLargestSide, kLargestSide);
    if (x && y) p.position = Position{*x, *y};
    return p;
}

void KeepFullscreen(bool fullscreen) {
    // An absent member differs from both true and false, so the first choice is written; a
    // repeated one is not.
    if (PlayerSettings::GetBool(kFullscreen) != fullscreen) PlayerSettings::SetBool(kFullscreen, fullscreen);
}

void KeepVsync(bool vsync) {
    if (PlayerSettings::GetBool(kVsync) != vsync) PlayerSettings::SetBool(kVsync, vsync);
}

void KeepSize(Resolution size) {
    PlayerSettings::SetNumber(kWidth, size.width);
    PlayerSettings::SetNumber(kHeight, size.height);
}

void KeepPosition(Position position) {
    PlayerSettings::SetNumber(kX, position.x);
    PlayerSettings::SetNumber(kY, position.y);
}

Resolution Fit(Resolution want, Resolution area) {
    // An area of 0 or less sets no limit. The floor of 64 is applied last and wins: 1920 in 1280
    // gives 1280, but in 40 gives 64.
    auto side = [](int w, int available) { return std::max(64, available > 0 ? std::min(w, available) : w); };
    return {side(want.width, area.width), side(want.height, area.height)};
}

}  // namespace engine::window_settings
