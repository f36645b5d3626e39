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
    QualitySettings q;
    switch (preset) {
        case QualityPreset::Low:
            q.renderScale = 0.5f;
            q.antiAliasing = AntiAliasing::None;
            q.shadows = false;
            q.shadowMapSize = 1024;
            q.shadowDistance = 30;
            q.softShadows = false;
            q.sceneryDensity = 0.4f;
            q.drawDistance = 90;
            q.dust = false;
            q.particles = 0.35f;
            break;
        case QualityPreset::Medium:
            q.renderScale = 0.75f;
            q.antiAliasing = AntiAliasing::EdgeFilter;
            q.shadowMapSize = 1024;
            q.shadowDistance = 40;
            q.softShadows = false;
            q.sceneryDensity = 0.7f;
            q.drawDistance = 140;
            q.particles = 0.6f;
            break;
        case QualityPreset::Auto:
        case QualityPreset::High:
            q.renderScale = 1;
            q.antiAliasing = AntiAliasing::EdgeFilter;
            q.shadowMapSize = 1024;
            q.shadowDistance = 50;
            q.softShadows = true;
            q.drawDistance = 220;
            break;
        case QualityPreset::Ultra:
            q.renderScale = 1;
            q.antiAliasing = AntiAliasing::Multisample;
            q.shadowMapSize = 2048;
            q.shadowDistance = 70;
            q.softShadows = true;
            q.drawDistance = 1000;
            break;
    }
    return q;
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
