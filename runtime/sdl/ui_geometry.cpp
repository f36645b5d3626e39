/*
 * Turns UI rectangles into plain triangle lists, three vertices per triangle and no indices,
 * appended to whatever the caller's vector already holds. AppendFill cuts the rectangle, or walks
 * round its border for a radial fill, and hands the corners to Tri. UvAt works out each uv from
 * the point's place in the full rectangle, so a partial fill crops the picture and does not
 * squeeze it. SyncSliderVisuals stands apart: it makes no triangles and only moves anchors.
 */
#include "runtime/sdl/ui_geometry.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {

constexpr float kTau = 2 * Mathf::PI;

Vector2 UvAt(const Rect& rect, const Rect& uv, Vector2 p) {
    // A side of zero length would divide by zero, so its points take the uv at the start.
    const float tx = rect.width != 0 ? (p.x - rect.x) / rect.width : 0;
    const float ty = rect.height != 0 ? (p.y - rect.y) / rect.height : 0;
    return {uv.x + tx * uv.width, uv.y + ty * uv.height};
}

void Tri(const Rect& rect, const Rect& uv, Vector2 a, Vector2 b, Vector2 c, std::vector<UiVertex>& out) {
    out.push_back({a, UvAt(rect, uv, a)});
    out.push_back({b, UvAt(rect, uv, b)});
    out.push_back({c, UvAt(rect, uv, c)});
}

// Where the ray from the centre at `angle` leaves the rect.
Vector2 Border(Vector2 c, float hw, float hh, float angle) {
    const float dx = std::cos(angle), dy = std::sin(angle);
    // The ray meets a vertical side at hw / |dx| and a horizontal one at hh / |dy|; the nearer is
    // the border. With hw 50, hh 20 at 45 degrees, 28.3 beats 70.7 and the point is (20, 20) from
    // the centre. An axis the ray barely moves along is skipped.
    float t = 1e30f;
    if (std::abs(dx) > 1e-7f) t = std::min(t, hw / std::abs(dx));
    if (std::abs(dy) > 1e-7f) t = std::min(t, hh / std::abs(dy));
    return {c.x + dx * t, c.y + dy * t};
}

float Wrap(float a) {
    // fmod keeps the sign of its input, so -PI / 2 needs a whole turn added to become 3 * PI / 2.
    a = std::fmod(a, kTau);
    return a < 0 ? a + kTau : a;
}

}  // namespace

Rect SpriteUv(const Sprite* sprite) {
    // Textures are uploaded top row first, so v = 0 is the top of the image.
    if (!sprite || !sprite->texture || sprite->region.width <= 0 || sprite->region.height <= 0) return {0, 1, 1, -1};
    const float w = static_cast<float>(std::max(1, sprite->texture->width));
    const float h = static_cast<float>(std::max(1, sprite->texture->height));
    const Rect& r = sprite->region;
    // Flips the lower-left region to top-first rows: region (16, 0, 32, 32) of a 64 by 64 texture
    // gives (0.25, 1, 0.5, -0.5).
    return {r.x / w, 1 - r.y / h, r.width / w, -r.height / h};
}

Rect FitAspect(const Rect& rect, Vector2 size) {
    if (size.x <= 0 || size.y <= 0 || rect.width <= 0 || rect.height <= 0) return rect;
    // The tighter side decides: a 50 by 50 sprite in 200 by 100 gets k = 2, so 100 by 100 with 50
    // free on each side.
    const float k = std::min(rect.width / size.x, rect.height / size.y);
    const float w = size.x * k, h = size.y * k;
    return {rect.x + (rect.width - w) / 2, rect.y + (rect.height - h) / 2, w, h};
}

void AppendQuad(const Rect& rect, const Rect& uv, std::vector<UiVertex>& out) {
    const Vector2 a{rect.x, rect.y}, b{rect.x + rect.width, rect.y}, c{rect.x + rect.width, rect.y + rect.height},
        d{rect.x, rect.y + rect.height};
    Tri(rect, uv, a, b, c, out);
    Tri(rect, uv, a, c, d, out);
}

void AppendFill(const Rect& rect, const Rect& uv, const FillSpec& fill, std::vector<UiVertex>& out) {
    const float amount = Mathf::Clamp01(fill.amount);
    if (amount <= 0) return;
    if (amount >= 1) {
        AppendQuad(rect, uv, out);
        return;
    }
    switch (fill.method) {
        case Image::FillMethod::Horizontal: {
            Rect part = rect;
            part.width = rect.width * amount;
            // Filling from the right keeps the right edge fixed: at 0.25 of a width of 200, the
            // part is 50 wide and starts at x + 150.
            if (fill.origin == 1) part.x = rect.x + rect.width - part.width;
            const Vector2 a{part.x, part.y}, b{part.x + part.width, part.y}, c{part.x + part.width, part.y + part.height},
                d{part.x, part.y + part.height};
            Tri(rect, uv, a, b, c, out);
            Tri(rect, uv, a, c, d, out);
            return;
        }
        case Image::FillMethod::Vertical: {
            Rect part = rect;
            part.height = rect.height * amount;
            if (fill.origin == 1) part.y = rect.y + rect.height - part.height;
            const Vector2 a{part.x, part.y}, b{part.x + part.width, part.y}, c{part.x + part.width, part.y + part.height},
                d{part.x, part.y + part.height};
            Tri(rect, uv, a, b, c, out);
            Tri(rect, uv, a, c, d, out);
            return;
        }
        case Image::FillMethod::Radial360: {
            const Vector2 centre = rect.center();
            const float hw = rect.width / 2, hh = rect.height / 2;
            static constexpr float kStart[4] = {-Mathf::PI / 2, 0, Mathf::PI / 2, Mathf::PI};  // bottom, right, top, left
            const float start = kStart[std::clamp(fill.origin, 0, 3)];
            // Clockwise on screen (y up) is the negative angular direction.
            const float dir = fill.clockwise ? -1.f : 1.f;
            const float sweep = amount * kTau;
            const float a1 = std::atan2(hh, hw);
            // Counter-clockwise from the right: top right, top left, bottom left, bottom right.
            const float corners[4] = {a1, Mathf::PI - a1, Mathf::PI + a1, kTau - a1};
            // The corners passed on the way, in sweep order, so the fan's outer edge follows the border.
            float passed[4];
            int n = 0;
            for (float corner : corners) {
                // Distance from the start in the direction of the sweep. For a square filled
                // clockwise from the bottom by half, the corners lie at 225, 135, 45 and 315
                // degrees; 135 and 45 fall within the 180 and are sorted to 45, 135. A corner at
                // either end is dropped, as it would only add an empty triangle.
                const float along = Wrap(dir * (corner - start));
                if (along > 1e-6f && along < sweep - 1e-6f) passed[n++] = along;
            }
            // At most four: an insertion sort (std::sort here trips a false array-bounds warning).
            for (int i = 1; i < n; ++i)
                for (int j = i; j > 0 && passed[j - 1] > passed[j]; --j) std::swap(passed[j - 1], passed[j]);
            Vector2 previous = Border(centre, hw, hh, start);
            for (int i = 0; i <= n; ++i) {
                // The last round goes to the end of the sweep, so n corners make n + 1 triangles.
                const float along = i < n ? passed[i] : sweep;
                const Vector2 next = Border(centre, hw, hh, start + dir * along);
                Tri(rect, uv, centre, previous, next, out);
                previous = next;
            }
            return;
        }
    }
}

void SyncSliderVisuals(Slider& slider) {
    const float t = Mathf::Clamp01(slider.normalizedValue());
    if (slider.fillRect) {
        slider.fillRect->anchorMin.x = 0;
        slider.fillRect->anchorMax.x = t;
    }
    // Equal anchors keep the handle at one point across the width; the vertical anchors stay as
    // they were.
    if (slider.handleRect) slider.handleRect->anchorMin.x = slider.handleRect->anchorMax.x = t;
}

}  // namespace engine::ui
