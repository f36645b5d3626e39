// The player's look settings behind the Input facade, one member each in the player's settings.
#include <algorithm>
#include <cmath>

#include "platform/engine/input.h"
#include "platform/engine/settings.h"

namespace engine {
namespace {
constexpr const char* kSensitivity = "mouseSensitivity";
constexpr const char* kInvert = "invertLook";
}  // namespace

float Input::mouseSensitivity() {
    const double v = PlayerSettings::GetNumber(kSensitivity).value_or(1);
    return std::clamp(static_cast<float>(v), kMinMouseSensitivity, kMaxMouseSensitivity);
}

void Input::SetMouseSensitivity(float factor) {
    if (!std::isfinite(factor)) return;
    PlayerSettings::SetNumber(kSensitivity, std::clamp(factor, kMinMouseSensitivity, kMaxMouseSensitivity));
}

bool Input::invertLook() { return PlayerSettings::GetBool(kInvert).value_or(false); }

void Input::SetInvertLook(bool inverted) { PlayerSettings::SetBool(kInvert, inverted); }

}  // namespace engine
