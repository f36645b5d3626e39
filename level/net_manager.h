#pragma once
// A net trap: an arrow through its rope drops the net, and a cinematic camera takes over the view.
#include "platform/engine.h"

namespace quiver {

class NetManager : public engine::Component {
public:
    engine::GameObject* netObject = nullptr;  // the falling net, hidden until cut loose
    engine::GameObject* camera = nullptr;     // the cinematic camera, riding on this object
    bool once = false;

    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Routine DropNet();
};

}  // namespace quiver
