/*
 * Keeps a screen marker on a target in the world, or on the screen's edge when the target is out
 * of view. Each LateUpdate projects the target with WorldToScreen, pushes an off-screen point to
 * the edge and places the marker in canvas units. Without a canvas in the scene there is no
 * marker, but the position and the on-screen flag are still worked out.
 */
#include <algorithm>
#include <cmath>

#include "platform/fpskit.h"

namespace fps {

using namespace engine;

bool WorldToScreen(const Camera& camera, Vector3 world, Vector2 screenSize, Vector2& out) {
    const Transform& t = camera.transform();
    const Vector3 d = Quaternion::Inverse(t.rotation()) * (world - t.position());
    const float f = 1.f / std::tan(camera.fieldOfView * 0.5f * Mathf::Deg2Rad);
    const float aspect = screenSize.y > 0 ? screenSize.x / screenSize.y : 1.f;
    // Behind the camera the depth's sign is dropped, so left stays left.
    const float z = std::abs(d.z) < 1e-4f ? 1e-4f : std::abs(d.z);
    // At a 90 degree view f is 1, so on a square screen a point 5 right and 10 ahead gives sx 0.5,
    // three quarters across the width.
    const float sx = d.x * f / (aspect * z), sy = d.y * f / z;
    out = {(sx + 1) * 0.5f * screenSize.x, (sy + 1) * 0.5f * screenSize.y};
    return d.z > camera.nearClipPlane;
}

void TargetIndicator::OnEnable() {
    if (!marker) {
        if (auto* canvas = FindObjectOfType<TargetIndicatorCanvas>()) {
            GameObject* m = GameObject::Create("Target Marker", canvas->gameObject());
            marker = m->AddComponent<RectTransform>();
            // Anchored to the bottom left corner, because WorldToScreen also counts from there.
            marker->anchorMin = marker->anchorMax = {0, 0};
            marker->sizeDelta = {56, 56};
            auto* img = m->AddComponent<Image>();
            img->color = {1.f, 0.25f, 0.2f, 0.9f};
            img->raycastTarget = false;
        }
    }
    if (marker) marker->gameObject()->SetActive(true);
}

void TargetIndicator::OnDisable() {
    if (marker && marker->gameObject()) marker->gameObject()->SetActive(false);
}

void TargetIndicator::LateUpdate() {
    Camera* cam = Camera::main();
    if (!cam) return;
    const Vector2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    Vector2 p;
    const bool inFront = WorldToScreen(*cam, transform().position() + offset, screen, p);
    const bool inside = inFront && p.x >= 0 && p.x <= screen.x && p.y >= 0 && p.y <= screen.y;
    onScreen_ = inside;
    if (!inside) {
        // Off screen: on the edge, in the direction of the target from the centre.
        const Vector2 c{screen.x * 0.5f, screen.y * 0.5f};
        Vector2 d = p - c;
        // Behind the camera: at the bottom edge, on the side the target is (turn that way).
        if (!inFront) d.y = -std::max(std::abs(d.y), std::abs(d.x) + 1.f);
        if (std::abs(d.x) < 1e-3f && std::abs(d.y) < 1e-3f) d = {0, -1};
        const float sx = (c.x - edgeMargin) / std::max(1e-3f, std::abs(d.x));
        // On a 1920 by 1080 screen with margin 40 and d = (1920, 0), sx is 920 / 1920 and p.x ends
        // at 1880. The smaller factor belongs to the edge met first.
        const float sy = (c.y - edgeMargin) / std::max(1e-3f, std::abs(d.y));
        p = c + d * std::min(sx, sy);
    }
    // The inner max keeps the upper bound from falling below the lower one on a tiny screen, which
    // std::clamp does not allow.
    p.x = std::clamp(p.x, edgeMargin, std::max(edgeMargin, screen.x - edgeMargin));
    p.y = std::clamp(p.y, edgeMargin, std::max(edgeMargin, screen.y - edgeMargin));
    screen_ = p;
    if (marker) {
        const Canvas* canvas = marker->canvas();
        const float s = canvas ? canvas->ScaleFactor(screen) : 1.f;
        marker->anchoredPosition = p / (s > 0 ? s : 1.f);
    }
}

}  // namespace fps
