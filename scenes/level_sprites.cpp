/*
 * Draws small white HUD pictures from shape formulas, keeping the shape itself only in the alpha
 * channel. Each public function hands the common drawing routine a test that tells whether a point
 * of the unit square lies inside its figure; the routine samples that test across the pixels and
 * wraps the texture in a sprite. The result sits in a function-local static, so a picture is drawn
 * on the first call and later calls share the same sprite.
 */
#include "scenes/level_sprites.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace quiver::level_scene {

using namespace engine;

namespace {

// Coverage 0..1 at a point of the unit square (x right, y up) to a white picture with soft edges.
std::shared_ptr<const Sprite> Draw(const std::string& name, int size, const std::function<float(float, float)>& coverage) {
    auto tex = std::make_shared<Texture2D>();
    tex->name = name;
    tex->width = tex->height = size;
    tex->pixels.assign(static_cast<size_t>(size * size * 4), 0);
    constexpr int kSamples = 3;  // per axis, for smooth edges
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            float a = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    const float x = (static_cast<float>(px) + (static_cast<float>(sx) + 0.5f) / kSamples) / static_cast<float>(size);
                    // Rows count downwards while the shapes think of y as up, so row 0 gets the
                    // samples nearest y = 1. Without the flip the bullet and the marker would come
                    // out upside down.
                    const float y = 1 - (static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) / kSamples) / static_cast<float>(size);
                    a += std::clamp(coverage(x, y), 0.f, 1.f);
                }
            // The mean of nine samples becomes the alpha: a pixel with three samples inside has a
            // = 0.333 and an alpha of 85.
            a /= kSamples * kSamples;
            uint8_t* p = &tex->pixels[static_cast<size_t>((py * size + px) * 4)];
            // Fully clear pixels are white as well, so blending across an edge changes only the
            // alpha and brings in no dark fringe.
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(std::lround(a * 255));
        }
    auto sprite = std::make_shared<Sprite>();
    sprite->name = name;
    sprite->texture = tex;
    return sprite;
}

float Inside(bool b) { return b ? 1.f : 0.f; }

}  // namespace

std::shared_ptr<const Sprite> TargetSprite() {
    static const auto s = Draw("target", 96, [](float x, float y) {
        const float dx = x - 0.5f, dy = y - 0.5f, r = std::sqrt(dx * dx + dy * dy);
        const bool ring = r > 0.30f && r < 0.38f;
        // The arms start at 0.14, clear of the dot that ends at 0.06, and run on to 0.48, past the
        // ring's outer edge.
        const bool cross = (std::abs(dx) < 0.035f || std::abs(dy) < 0.035f) && r > 0.14f && r < 0.48f;
        const bool dot = r < 0.06f;
        return Inside(ring || cross || dot);
    });
    return s;
}

std::shared_ptr<const Sprite> BulletSprite() {
    static const auto s = Draw("bullet", 96, [](float x, float y) {
        const float dx = std::abs(x - 0.5f);
        const bool casing = dx < 0.16f && y > 0.12f && y < 0.58f;
        const bool rim = dx < 0.19f && y > 0.08f && y < 0.16f;
        const float tip = (y - 0.58f) / 0.32f;  // 0 at the shoulder, 1 at the point
        const bool head = y >= 0.58f && y < 0.9f && dx < 0.16f * std::sqrt(std::max(0.f, 1 - tip * tip));
        return Inside(casing || rim || head);
    });
    return s;
}

std::shared_ptr<const Sprite> RunSprite() {
    static const auto s = Draw("run", 96, [](float x, float y) {
        auto chevron = [&](float base) {
            const float t = y - base;  // the chevron's height above its base
            // The two arms are 0.3 either side of the centre at the base and meet at t = 0.3, so
            // the chevron points up. Bases 0.18 and 0.48 stack the two without overlap.
            return t > 0 && t < 0.3f && std::abs(std::abs(x - 0.5f) - (0.3f - t)) < 0.07f;
        };
        return Inside(chevron(0.18f) || chevron(0.48f));
    });
    return s;
}

std::shared_ptr<const Sprite> MarkerSprite() {
    static const auto s = Draw("marker", 64, [](float x, float y) {
        // A triangle pointing down, with a notch so it reads as a pointer rather than a block.
        const float half = 0.42f * (y - 0.12f) / 0.76f;
        const bool inside = y > 0.12f && y < 0.88f && std::abs(x - 0.5f) < half;
        // The notch opens from nothing at y = 0.7 to a half-width of 0.12 at the top edge, y =
        // 0.88.
        const bool notch = y > 0.7f && std::abs(x - 0.5f) < 0.12f * (y - 0.7f) / 0.18f;
        return Inside(inside && !notch);
    });
    return s;
}

}  // namespace quiver::level_scene
