#pragma once
// A tiny anti-aliased rasteriser for the procedural icons: shapes are signed distance functions in
// units of the image height (y down from 0 to 1, x from 0 to width / height), painted over each
// other with coverage from the distance.
#include <functional>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/texture.h"

namespace engine::icons_raster {

// Signed distance in unit coordinates: negative inside.
using Sdf = std::function<float(Vector2)>;

Sdf Circle(Vector2 centre, float radius);
Sdf RoundBox(Vector2 centre, Vector2 halfSize, float radius);
Sdf Segment(Vector2 a, Vector2 b, float halfWidth);
Sdf Polygon(std::vector<Vector2> points);
// A ring arc around `centre`, from angle `from` to `to` (radians, 0 = +x, growing clockwise on
// screen since y points down).
Sdf Arc(Vector2 centre, float radius, float halfWidth, float from, float to);
Sdf Star(Vector2 centre, float outer, float inner, int points = 5);
Sdf Union(Sdf a, Sdf b);
Sdf Subtract(Sdf a, Sdf b);
Sdf Offset(Sdf a, float by);  // grows (positive) or shrinks the shape
Sdf Translate(Sdf a, Vector2 by);

class Raster {
public:
    explicit Raster(int size) : Raster(size, size) {}
    Raster(int width, int height)
        : width_(width), height_(height), px_(static_cast<size_t>(width) * static_cast<size_t>(height), Color::clear()) {}
    // Paints the shape in a vertical gradient from `top` to `bottom` (over what is there).
    void Fill(const Sdf& shape, Color top, Color bottom);
    void Fill(const Sdf& shape, Color c) { Fill(shape, c, c); }
    // A soft drop shadow of the shape.
    void Shadow(const Sdf& shape, Vector2 offset = {0.015f, 0.03f}, float alpha = 0.35f);
    // Turns every painted colour into white with the same alpha, keeping luminance as soft shading.
    void MakeWhite();
    Texture2D ToTexture(const char* name) const;

private:
    int width_, height_;
    std::vector<Color> px_;  // premultiplied is not needed: painting is plain "over"
};

}  // namespace engine::icons_raster
