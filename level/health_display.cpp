/*
 * Each frame compares the player's hit points with the last value shown, redraws the bar and
 * number only on a change, and starts a flash when they dropped. The flash then fades in real
 * time, tinting the screen and blinking the bar.
 */
#include "level/health_display.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/ui_null_safe.h"

namespace quiver {

using namespace engine;

void HealthDisplay::Start() {
    if (flash) flash->SetEnabled(false);
}

void HealthDisplay::Update() {
    if (!player) return;
    const float hp = std::max(0.f, player->hitPoints);
    // The shown value starts at -1, so the first frame fills the bar without counting as damage.
    if (shownHitPoints_ >= 0 && hp < shownHitPoints_) flashLeft_ = flashSeconds;
    if (hp != shownHitPoints_) {
        shownHitPoints_ = hp;
        const float fraction = player->maximumHitPoints > 0 ? std::clamp(hp / player->maximumHitPoints, 0.f, 1.f) : 0.f;
        SetFill(bar, fraction);
        SetText(value, std::to_string(static_cast<int>(std::ceil(hp))));
        if (bar) bar->color = fraction <= lowFraction ? lowColor : barColor;
    }
    if (flashLeft_ <= 0) return;
    flashLeft_ = std::max(0.f, flashLeft_ - Time::unscaledDeltaTime());
    const float k = flashSeconds > 0 ? flashLeft_ / flashSeconds : 0;
    if (flash) {
        flash->SetEnabled(k > 0);
        flash->color = {flashColor.r, flashColor.g, flashColor.b, flashColor.a * k};
    }
    // The bar blinks white while the flash lasts.
    if (bar) {
        const float fraction = player->maximumHitPoints > 0 ? hp / player->maximumHitPoints : 0.f;
        const Color base = fraction <= lowFraction ? lowColor : barColor;
        // With flashLeft_ at 0.55 the remainder is 0.15, so white; at 0.45 it is 0.05, so the base
        // colour.
        const bool lit = k > 0 && std::fmod(flashLeft_, 0.2f) > 0.1f;
        bar->color = lit ? Color::white() : base;
    }
}

}  // namespace quiver
