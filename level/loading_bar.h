#pragma once
// Fills the loading panel's bar over the panel's five seconds, from when the panel is shown.
#include "platform/engine.h"

namespace quiver {

class LoadingBar : public engine::Component {
public:
    engine::Image* fill = nullptr;
    float seconds = 5;  // game time
    void OnEnable() override;
    void Update() override;

private:
    float shownAt_ = 0;
};

}  // namespace quiver
