#pragma once
// The runtime's side of engine::Quality: the command line's preset for this run and the Auto
// governor the window feeds with frame times. Reset by every engine start.
#include <optional>

#include "platform/quality.h"
#include "runtime/core/auto_quality.h"

namespace engine::detail {

// --quality: in force for this run, above the player's setting, and never saved.
void SetQualityOverride(std::optional<QualityPreset> preset);
AutoQuality& AutoQualityGovernor();
void ResetQuality();

}  // namespace engine::detail
