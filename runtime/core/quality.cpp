#include <cctype>
#include <string>

#include "platform/engine/app.h"
#include "platform/engine/settings.h"
#include "runtime/core/quality_state.h"

namespace engine {
namespace {

constexpr std::string_view kSettingsMember = "quality";

struct State {
    std::optional<QualityPreset> override;
    std::optional<QualityPreset> chosen;  // read from the player's settings on first use
    AutoQuality governor;
    QualitySettings current;
};
State& state() {
    static State s;
    return s;
}

QualityPreset Chosen() {
    State& s = state();
    if (s.override) return *s.override;
    if (!s.chosen) {
        s.chosen = QualityPreset::Auto;
        if (const auto text = PlayerSettings::GetString(kSettingsMember)) {
            if (const auto p = Quality::Parse(*text))
                s.chosen = *p;
            else
                Debug::LogWarning("settings: member \"quality\" is \"" + *text +
                                  "\", expected \"low\", \"medium\", \"high\", \"ultra\" or \"auto\"; using auto");
        }
    }
    return *s.chosen;
}

}  // namespace

QualitySettings Quality::For(QualityPreset preset) {
    // One row a preset, from Low to Ultra; Auto starts on High's. Each row costs less than the one
    // above it: on a software rasteriser a full-window post pass (the edge filter, or scaling up a
    // smaller frame) costs about what it saves, so only Low, whose frame is a quarter of the
    // pixels, pays for one below Ultra.
    using AA = AntiAliasing;
    static constexpr QualitySettings kRows[] = {
        // scale, anti-aliasing, shadows, map, distance, soft, scenery, draw distance, dust, particles
        {0.5f, AA::None, false, 1024, 30, false, 0.4f, 90, false, 0.35f},        // Low
        {1, AA::None, true, 1024, 40, false, 0.7f, 140, true, 0.6f},             // Medium: drawn straight
        {1, AA::None, true, 1024, 50, true, 1, 220, true, 1},                    // High: drawn straight
        {1, AA::Multisample, true, 2048, 70, true, 1, 1000, true, 1},            // Ultra
    };
    static_assert(static_cast<int>(QualityPreset::Ultra) == 3, "the rows follow the presets' order");
    const QualityPreset row = preset == QualityPreset::Auto ? QualityPreset::High : preset;
    return kRows[static_cast<int>(row)];
}

QualityPreset Quality::preset() { return Chosen(); }

const QualitySettings& Quality::current() {
    State& s = state();
    const QualityPreset p = Chosen();
    s.current = For(p == QualityPreset::Auto ? s.governor.level() : p);
    return s.current;
}

void Quality::SetPreset(QualityPreset preset) {
    State& s = state();
    s.chosen = preset;
    s.override.reset();
    if (preset == QualityPreset::Auto) s.governor.Reset();
    PlayerSettings::SetString(kSettingsMember, Name(preset));
}

std::string_view Quality::Name(QualityPreset preset) {
    switch (preset) {
        case QualityPreset::Low: return "low";
        case QualityPreset::Medium: return "medium";
        case QualityPreset::High: return "high";
        case QualityPreset::Ultra: return "ultra";
        case QualityPreset::Auto: return "auto";
    }
    return "auto";
}

std::optional<QualityPreset> Quality::Parse(std::string_view name) {
    std::string lower(name);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (QualityPreset p : {QualityPreset::Low, QualityPreset::Medium, QualityPreset::High, QualityPreset::Ultra, QualityPreset::Auto})
        if (lower == Name(p)) return p;
    return std::nullopt;
}

namespace detail {

void SetQualityOverride(std::optional<QualityPreset> preset) {
    state().override = preset;
    state().governor.Reset();
}
AutoQuality& AutoQualityGovernor() { return state().governor; }
void ResetQuality() { state() = {}; }

}  // namespace detail
}  // namespace engine
