#pragma once
// Small scene pieces shared by the aiming tests.
#include <cmath>
#include <functional>

#include "platform/engine.h"
#include "tests/support/harness.h"

namespace aiming_test {

inline engine::GameObject* Panel(const char* name, engine::GameObject* parent = nullptr) {
    engine::GameObject* g = engine::GameObject::Create(name, parent);
    g->AddComponent<engine::RectTransform>();
    return g;
}

inline engine::Image* ImagePanel(const char* name, engine::GameObject* parent = nullptr) {
    return Panel(name, parent)->AddComponent<engine::Image>();
}

// The angle about the screen axis in -180..180.
inline float ScreenAngle(const engine::Transform& t) {
    float z = t.localEulerAngles().z;
    while (z > 180) z -= 360;
    while (z <= -180) z += 360;
    return z;
}

// Steps frames until `done` holds; the frames it took (-1 when it did not within `maxFrames`).
inline int StepUntil(testing_support::Harness& h, const std::function<bool()>& done, int maxFrames = 2000) {
    for (int n = 0; n <= maxFrames; ++n) {
        if (done()) return n;
        h.Step();
    }
    return -1;
}

// Boots a scene built by `build` (build index 2, as the level scene) and runs its first frame.
inline void Boot(testing_support::Harness& h, std::function<void()> build) {
    h.RegisterScene(2, "Level", std::move(build));
    h.LoadScene(2);
    h.Step();
}

}  // namespace aiming_test
