/*
 * Paints small icon images by sampling signed distance functions at pixel centres. The shape
 * makers return closures that hold copies of their parameters, so the combinators can nest them
 * freely. Fill and Shadow call the finished closure once per pixel, turn its distance into
 * coverage and blend that over what px_ already holds, so paint order matters: a shadow has to go
 * in before the shape that casts it. MakeWhite and ToTexture then work on the accumulated pixels.
 */
#include "runtime/core/icons_raster.h"

#include <algorithm>
#include <cmath>

namespace engine::icons_raster {

namespace {
float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
float Len(Vector2 a) { return std::sqrt(Dot(a, a)); }
}  // namespace

Sdf Circle(Vector2 c, float r) {
    return [=](Vector2 p) { return Len(p - c) - r; };
}

Sdf RoundBox(Vector2 c, Vector2 h, float r) {
    return [=](Vector2 p) {
        // h is the half size with the rounding included: the box is shrunk by r here and grown
        // again by the final - r. With h = (0.4, 0.3) and r = 0.1, a point 0.5 to the right of the
        // centre gives q = (0.2, -0.2), o = (0.2, 0) and a distance of 0.1.
        const Vector2 q{std::abs(p.x - c.x) - h.x + r, std::abs(p.y - c.y) - h.y + r};
        const Vector2 o{std::max(q.x, 0.f), std::max(q.y, 0.f)};
        return Len(o) + std::min(std::max(q.x, q.y), 0.f) - r;
    };
}

Sdf Segment(Vector2 a, Vector2 b, float w) {
    return [=](Vector2 p) {
        const Vector2 pa = p - a, ba = b - a;
        // t is the nearest point's position along the segment, and clamping it gives round ends.
        // The tiny floor avoids dividing by zero when a equals b, which leaves a circle of radius
        // w.
        const float t = std::clamp(Dot(pa, ba) / std::max(Dot(ba, ba), 1e-9f), 0.f, 1.f);
        return Len(pa - ba * t) - w;
    };
}

// Needs at least one point, because v[0] is read unconditionally. The winding direction does not
// matter, since the sign comes from counting crossings.
Sdf Polygon(std::vector<Vector2> v) {
    return [v = std::move(v)](Vector2 p) {
        // d stays a squared distance through the loop, so one square root at the end is enough.
        float d = Dot(p - v[0], p - v[0]);
        float s = 1;
        for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
            const Vector2 e = v[j] - v[i], w = p - v[i];
            const float t = std::clamp(Dot(w, e) / std::max(Dot(e, e), 1e-9f), 0.f, 1.f);
            const Vector2 b = w - e * t;
            d = std::min(d, Dot(b, b));
            // Each edge that crosses the horizontal line through p on one side of it flips the
            // sign, so an odd count means inside. Pairing >= with < makes a corner shared by two
            // edges count once instead of twice.
            const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
        }
        return s * std::sqrt(d);
    };
}

Sdf Arc(Vector2 c, float r, float w, float from, float to) {
    return [=](Vector2 p) {
        const Vector2 d = p - c;
        float a = std::atan2(d.y, d.x);
        // Inside the angular range: distance to the circle; outside: to the nearer end cap.
        auto inRange = [&](float ang) {
            // atan2 answers within -PI to PI while `from` may be any angle, so the difference is
            // wrapped into one turn first. For `from` = PI/2, `to` = 3PI/2 and ang = -3PI/4, t
            // goes from -5PI/4 to 3PI/4, which is within the span of PI. If `to` is below `from`,
            // no angle matches and just the two end caps remain.
            float t = ang - from;
            const float span = to - from;
            while (t < 0) t += 2 * Mathf::PI;
            while (t > 2 * Mathf::PI) t -= 2 * Mathf::PI;
            return t <= span;
        };
        if (inRange(a)) return std::abs(Len(d) - r) - w;
        const Vector2 e0 = c + Vector2{std::cos(from), std::sin(from)} * r;
        const Vector2 e1 = c + Vector2{std::cos(to), std::sin(to)} * r;
        return std::min(Len(p - e0), Len(p - e1)) - w;
    };
}

Sdf Star(Vector2 c, float outer, float inner, int points) {
    std::vector<Vector2> v;
    for (int i = 0; i < points * 2; ++i) {
        // Starts at -PI/2, which is straight up with y pointing down, and alternates outer and
        // inner corners. Five points give ten corners 36 degrees apart. `points` must be at least
        // 1 or Polygon gets an empty list.
        const float a = -Mathf::PI / 2 + Mathf::PI * static_cast<float>(i) / static_cast<float>(points);
        const float r = (i % 2 == 0) ? outer : inner;
        v.push_back(c + Vector2{std::cos(a), std::sin(a)} * r);
    }
    return Polygon(std::move(v));
}

Sdf Union(Sdf a, Sdf b) {
    return [=](Vector2 p) { return std::min(a(p), b(p)); };
}
Sdf Subtract(Sdf a, Sdf b) {
    // Negating b swaps its inside and outside. A point at -0.2 in a and -0.1 in b yields max(-0.2,
    // 0.1) = 0.1, so it is cut away.
    return [=](Vector2 p) { return std::max(a(p), -b(p)); };
}
Sdf Offset(Sdf a, float by) {
    return [=](Vector2 p) { return a(p) - by; };
}
Sdf Translate(Sdf a, Vector2 by) {
    return [=](Vector2 p) { return a(p - by); };
}

void Raster::Fill(const Sdf& shape, Color top, Color bottom) {
    const float px = 1.f / static_cast<float>(height_);
    for (int y = 0; y < height_; ++y) {
        const float v = (static_cast<float>(y) + 0.5f) * px;
        const Color c = Color::Lerp(top, bottom, v);
        for (int x = 0; x < width_; ++x) {
            const Vector2 p{(static_cast<float>(x) + 0.5f) * px, v};
            // One pixel of anti-aliasing around the edge.
            const float cover = std::clamp(0.5f - shape(p) / px, 0.f, 1.f) * c.a;
            if (cover <= 0) continue;
            Color& d = px_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
            // Colours are stored unmultiplied, so each is weighted by its alpha and the sum
            // divided by the new alpha. Coverage 0.5 over an existing alpha of 0.5 gives 0.75, and
            // the new colour makes up two thirds of the result.
            const float outA = cover + d.a * (1 - cover);
            if (outA <= 0) continue;
            d.r = (c.r * cover + d.r * d.a * (1 - cover)) / outA;
            d.g = (c.g * cover + d.g * d.a * (1 - cover)) / outA;
            d.b = (c.b * cover + d.b * d.a * (1 - cover)) / outA;
            d.a = outA;
        }
    }
}

void Raster::Shadow(const Sdf& shape, Vector2 offset, float alpha) {
    // A blurred silhouette: the distance widens the edge over a few pixels.
    const float px = 1.f / static_cast<float>(height_);
    // Below a height of 100 pixels the ramp is two pixels wide; above that it is 0.02 of the
    // height.
    const float soft = std::max(2 * px, 0.02f);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            const Vector2 p{(static_cast<float>(x) + 0.5f) * px - offset.x, (static_cast<float>(y) + 0.5f) * px - offset.y};
            const float cover = std::clamp(0.5f - shape(p) / soft, 0.f, 1.f) * alpha;
            if (cover <= 0) continue;
            Color& d = px_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
            const float outA = cover + d.a * (1 - cover);
            // The shadow is black, so it adds no colour term of its own and just dims what is
            // there.
            d.r = d.r * d.a * (1 - cover) / outA;
            d.g = d.g * d.a * (1 - cover) / outA;
            d.b = d.b * d.a * (1 - cover) / outA;
            d.a = outA;
        }
}

void Raster::MakeWhite() {
    for (Color& c : px_) {
        // Black ends up at 0.7, and a luminance of 0.625 or more reaches full white. In between,
        // 0.25 gives 0.7 + 0.3 * 0.4 = 0.82.
        const float lum = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
        // Keep some shading so the white version still reads as a shape with depth.
        const float k = 0.7f + 0.3f * std::clamp(lum * 1.6f, 0.f, 1.f);
        c = {k, k, k, c.a};
    }
}

Texture2D Raster::ToTexture(const char* name) const {
    Texture2D t;
    t.name = name;
    t.width = width_;
    t.height = height_;
    t.pixels.resize(px_.size() * 4);
    // Clamping comes before the cast because a value above 1 would otherwise wrap around in eight
    // bits. Rounding takes 0.5 to 128.
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
    for (size_t i = 0; i < px_.size(); ++i) {
        t.pixels[i * 4 + 0] = byte(px_[i].r);
        t.pixels[i * 4 + 1] = byte(px_[i].g);
        t.pixels[i * 4 + 2] = byte(px_[i].b);
        t.pixels[i * 4 + 3] = byte(px_[i].a);
    }
    t.version = 1;
    return t;
}

}  // namespace engine::icons_raster
