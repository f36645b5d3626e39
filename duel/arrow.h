#pragma once
// The duel's networked arrow: launched along its forward direction when it becomes active, it
// finds its hit with a short ray from its tip after every frame, then sticks. Only the shooter's
// copy reports the hit (OnArrowHit); the other client's copy sticks the same way and stays quiet.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace quiver {

class Arrow : public engine::Component {
public:
    using HitListener = std::function<void(const std::string& hitName)>;

    float arrowForce = 30;  // launch speed, m/s
    engine::Transform* tip = nullptr;
    bool hit = false;
    engine::Rigidbody* rb = nullptr;        // on this object when unset
    engine::Animator* animator = nullptr;   // on this object when unset
    float rayLength = 1;                    // metres ahead of the tip, each frame

    // The static hit notice: subscribers hear the name of the object the shooter's arrow hit.
    static int Subscribe(HitListener listener);
    static void Unsubscribe(int id);

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    void OnArrowHit(const std::string& hitName) const;
    bool launched_ = false;
    struct Listener {
        int id;
        HitListener fn;
    };
    static inline std::vector<Listener> listeners_;
    static inline int nextListener_ = 0;
};

}  // namespace quiver
