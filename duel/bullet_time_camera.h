#pragma once
// The duel's follow camera ("ArrowCamera", a networked object the master client creates): it
// chases the flying arrow on both clients, from behind and above, and looks at it.
#include "platform/engine.h"

namespace quiver {

class BulletTimeCamera : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;  // the arrow followed
    bool isActive = false;
    engine::Camera* cam = nullptr;  // on this object when unset
    float distance = 15;
    float height = 5;
    float heightDamping = 3;    // per second
    float rotationDamping = 3;  // per second

    // The scene's follow camera, looked up on first use; logs an error when there is none.
    static BulletTimeCamera* Instance();
    // The scene's follow camera is on an arrow right now (false when there is none).
    static bool Following() { return instance_ && instance_->isActive; }

    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

    void OnArrowRelease(engine::Transform* tar);
    void ResetCam();

private:
    static inline engine::Ref<BulletTimeCamera> instance_;
};

}  // namespace quiver
