/*
 * Pushes an arrow off once when enabled, then casts a short ray ahead in LateUpdate until it
 * strikes something, stops the arrow there and has the network owner's copy tell the listeners.
 */
#include "duel/arrow.h"

#include "platform/net.h"

namespace quiver {

using namespace engine;

int Arrow::Subscribe(HitListener listener) {
    listeners_.push_back({++nextListener_, std::move(listener)});
    return nextListener_;
}

void Arrow::Unsubscribe(int id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void Arrow::Awake() {
    if (!rb) rb = GetComponent<Rigidbody>();
    if (!animator) animator = GetComponent<Animator>();
}

void Arrow::OnEnable() {
    // Without a body launched_ stays false, so a later enable can still push; after a push,
    // re-enabling adds no speed.
    if (launched_ || !rb) return;
    launched_ = true;
    rb->AddForce(transform().forward() * arrowForce, ForceMode::VelocityChange);
}

void Arrow::LateUpdate() {
    if (hit) return;
    const Transform& from = tip ? *tip : transform();
    RaycastHit h;
    if (!Physics::Raycast(from.position(), transform().forward(), h, rayLength, ~LayerMask::Of(kIgnoreRaycastLayer)))
        return;
    if (rb) {
        rb->velocity = Vector3::zero();
        rb->angularVelocity = Vector3::zero();
        rb->isKinematic = true;
    }
    const std::string name = h.gameObject() ? h.gameObject()->name : std::string();
    Debug::Log(name);
    hit = true;
    if (animator) animator->SetTrigger("hit");
    const net::NetworkView* view = net::NetworkView::Get(gameObject());
    // With no view, or on a copy owned elsewhere, the arrow still stops but no listener hears of
    // it.
    if (view && view->IsMine()) OnArrowHit(name);
}

void Arrow::OnArrowHit(const std::string& hitName) const {
    // A listener may unsubscribe while it hears the notice.
    const std::vector<Listener> current = listeners_;
    // A listener removed during this round is still called in it.
    for (const Listener& l : current) l.fn(hitName);
}

}  // namespace quiver
