#pragma once
// The player's health in the level HUD: a bar with its number, turning red when low, and a flash
// of the bar and of the screen's edge each time the player is hurt, so damage never goes unseen.
#include "platform/engine.h"
#include "platform/fpskit.h"

namespace quiver {

class HealthDisplay : public engine::Component {
public:
    fps::Player* player = nullptr;
    engine::Image* bar = nullptr;     // filled: hit points over the maximum
    engine::Text* value = nullptr;    // hit points, whole
    engine::Image* flash = nullptr;   // full-screen tint, shown while the flash lasts
    float flashSeconds = 0.6f;        // real time
    float lowFraction = 0.35f;        // at or below: the bar is red
    engine::Color barColor{0.35f, 0.85f, 0.35f, 1};
    engine::Color lowColor{0.95f, 0.25f, 0.2f, 1};
    engine::Color flashColor{0.9f, 0.05f, 0.05f, 0.45f};

    bool flashing() const { return flashLeft_ > 0; }

    void Start() override;
    void Update() override;

private:
    float shownHitPoints_ = -1;
    float flashLeft_ = 0;
};

}  // namespace quiver
