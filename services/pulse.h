#pragma once
// The pulse of promotion icons and install buttons: the object's scale breathes between about 0.89
// and 1.01, a fixed step per frame, starting by shrinking; hidden, it starts again from 1.
#include "platform/engine.h"

namespace quiver {

class Pulse : public engine::Component {
public:
    float scale = 1;
    bool tempFlag = false;  // growing

    void Update() override;
    void OnDisable() override;
};

// An install button that pulses to catch the eye.
class InstallButtonAnimation : public Pulse {};

}  // namespace quiver
