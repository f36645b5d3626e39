/*
 * Polls the explosive until it has gone off, then detaches and shows the flash, whose Fade
 * restarts its timer on being enabled.
 */
#include "level/blast_flash.h"

namespace quiver {

using namespace engine;

void BlastFlash::Update() {
    if (!explosive || !flash || !explosive->exploded()) return;
    flash->SetParent(nullptr, true);
    flash->SetActive(true);
    SetEnabled(false);
}

void Fade::OnEnable() { left_ = seconds; }

void Fade::Update() {
    left_ -= Time::deltaTime();
    // With seconds at 0.6 the scale grows from 0.5 to about 2.6.
    transform().localScale = Vector3::one() * (0.5f + 3.5f * (seconds - left_));
    if (left_ <= 0) gameObject()->SetActive(false);
}

}  // namespace quiver
