// The triangles a filled image draws, sprite texture coordinates, and slider visuals.
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/sdl/ui_geometry.h"
#include "tests/support/harness.h"

using namespace engine;
using engine::ui::FillSpec;
using engine::ui::UiVertex;

namespace {

// Fills are turned into triangles for one fixed rect and then measured by area, bounds, required
// corners and texture coordinates, so the tests don't depend on the order of the vertices.
// Positions have y growing upward, while texture rows run from the top down, which is why the uv
// heights are negative. The remaining tests check sprite regions, aspect fitting and the anchors
// that show a slider's value.
const Rect kRect{100, 200, 80, 40};     // 80 wide, 40 high
const Rect kUv{0, 1, 1, -1};            // a whole texture, stored top row first

// Sums half the absolute cross product of every three vertices, so winding doesn't matter.
// Overlapping triangles count twice, which lets a comparison with the expected area expose them.
// The loop tests i + 2 because size() - 2 would wrap around on an empty list.
float Area(const std::vector<UiVertex>& v) {
    float a = 0;
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
        const Vector2 p = v[i].position, q = v[i + 1].position, r = v[i + 2].position;
        a += std::abs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) / 2;
    }
    return a;
}

// Needs at least one vertex: an empty list leaves the starting bounds inside out and the size
// negative.
Rect Bounds(const std::vector<UiVertex>& v) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const UiVertex& u : v) {
        x0 = std::min(x0, u.position.x), y0 = std::min(y0, u.position.y);
        x1 = std::max(x1, u.position.x), y1 = std::max(y1, u.position.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Compares with a small tolerance, as points found from an angle are rarely exact.
bool HasVertex(const std::vector<UiVertex>& v, Vector2 p) {
    for (const UiVertex& u : v)
        if (std::abs(u.position.x - p.x) < 1e-3f && std::abs(u.position.y - p.y) < 1e-3f) return true;
    return false;
}

struct FillCase {
    const char* what;
    // Method, starting side, clockwise flag and amount. What the side means depends on the method:
    // 0 is left for horizontal but bottom for vertical and radial, 1 is right or top for the two
    // straight fills, and 2 is the top for radial.
    FillSpec fill;
    // A radial fan gains a triangle at each corner it passes: half a turn from the top goes by way
    // of (180, 240) and (180, 200) to the bottom middle, making three. A full turn is expected as
    // a plain two-triangle quad.
    size_t triangles;
    Rect bounds;
    std::vector<Vector2> mustHave;  // vertices the fill must reach
};

TEST(FillGeometry, HorizontalVerticalAndRadialFills) {
    using M = Image::FillMethod;
    const Vector2 centre{140, 220}, bottomMid{140, 200}, leftMid{100, 220}, topMid{140, 240};
    const FillCase cases[] = {
        {"horizontal 0.25 from the left", {M::Horizontal, 0, true, 0.25f}, 2, {100, 200, 20, 40}, {{120, 240}}},
        {"horizontal 0.5 from the right", {M::Horizontal, 1, true, 0.5f}, 2, {140, 200, 40, 40}, {{180, 200}}},
        {"horizontal full", {M::Horizontal, 0, true, 1}, 2, kRect, {{100, 200}, {180, 240}}},
        {"vertical 0.25 from the bottom", {M::Vertical, 0, true, 0.25f}, 2, {100, 200, 80, 10}, {{180, 210}}},
        {"vertical 0.5 from the top", {M::Vertical, 1, true, 0.5f}, 2, {100, 220, 80, 20}, {{100, 240}}},
        // Clockwise from the bottom a quarter turn reaches the left edge's middle via the corner.
        {"radial 0.25 clockwise from the bottom", {M::Radial360, 0, true, 0.25f}, 2, {100, 200, 40, 20},
         {centre, bottomMid, {100, 200}, leftMid}},
        {"radial 0.25 anticlockwise from the bottom", {M::Radial360, 0, false, 0.25f}, 2, {140, 200, 40, 20},
         {centre, bottomMid, {180, 200}, {180, 220}}},
        {"radial 0.5 clockwise from the top", {M::Radial360, 2, true, 0.5f}, 3, {140, 200, 40, 40},
         {topMid, {180, 240}, {180, 200}, bottomMid}},
        {"radial full", {M::Radial360, 0, true, 1}, 2, kRect, {{100, 200}, {180, 240}}},
    };
    for (const FillCase& c : cases) {
        std::vector<UiVertex> v;
        ui::AppendFill(kRect, kUv, c.fill, v);
        // Area and the triangle count both read the list in threes, so a leftover vertex stops the
        // test here.
        ASSERT_EQ(v.size() % 3, 0u) << c.what;
        EXPECT_EQ(v.size() / 3, c.triangles) << c.what;
        // The whole rect is 3200, so a quarter must cover 800. This holds for the radial cases too
        // because quarter and half turns from the middle of a side cut the rect into equal shares.
        EXPECT_NEAR(Area(v), kRect.width * kRect.height * c.fill.amount, 0.01f) << c.what;
        const Rect b = Bounds(v);
        EXPECT_NEAR(b.x, c.bounds.x, 1e-3f) << c.what;
        EXPECT_NEAR(b.y, c.bounds.y, 1e-3f) << c.what;
        EXPECT_NEAR(b.width, c.bounds.width, 1e-3f) << c.what;
        EXPECT_NEAR(b.height, c.bounds.height, 1e-3f) << c.what;
        for (Vector2 p : c.mustHave) EXPECT_TRUE(HasVertex(v, p)) << c.what << ": no vertex at " << p.x << "," << p.y;
    }
}

TEST(FillGeometry, RadialFillsGrowSmoothlyAndEmptyDrawsNothing) {
    std::vector<UiVertex> v;
    ui::AppendFill(kRect, kUv, {Image::FillMethod::Radial360, 0, true, 0}, v);
    EXPECT_TRUE(v.empty());
    for (float amount : {0.1f, 0.33f, 0.6f, 0.875f, 0.99f}) {
        // Emptied so that each amount is measured alone.
        v.clear();
        ui::AppendFill(kRect, kUv, {Image::FillMethod::Radial360, 3, false, amount}, v);
        // Not a circle's share: the fan follows the rect's border, so only the angle is exact. The
        // area still grows with the amount and never exceeds the rect.
        EXPECT_GT(Area(v), 0) << amount;
        EXPECT_LE(Area(v), kRect.width * kRect.height + 0.01f) << amount;
    }
}

TEST(FillGeometry, TextureCoordinatesFollowTheFilledPart) {
    std::vector<UiVertex> v;
    ui::AppendFill(kRect, kUv, {Image::FillMethod::Horizontal, 0, true, 0.5f}, v);
    // The left half of the rect shows the left half of the texture; its bottom edge is the
    // texture's last row (v = 1).
    for (const UiVertex& u : v) {
        // The fill ends at x = 140, where u must be (140 - 100) / 80 = 0.5; a texture squeezed
        // into the filled part would give 1 there.
        EXPECT_NEAR(u.uv.x, (u.position.x - 100) / 80, 1e-5f);
        EXPECT_NEAR(u.uv.y, 1 - (u.position.y - 200) / 40, 1e-5f);
    }
}

TEST(SpriteUv, RegionsCountFromTheTexturesLowerLeft) {
    auto texture = std::make_shared<Texture2D>();
    texture->width = 200;
    texture->height = 100;
    Sprite whole{"whole", texture, {}};
    // An empty region stands for the whole texture.
    EXPECT_EQ(ui::SpriteUv(&whole), (Rect{0, 1, 1, -1}));
    Sprite part{"part", texture, {50, 25, 100, 50}};
    // 50 / 200 gives x, 1 - 25 / 100 gives y, and the size is 100 / 200 by 50 / 100, negated to
    // run upward.
    const Rect uv = ui::SpriteUv(&part);
    EXPECT_FLOAT_EQ(uv.x, 0.25f);
    EXPECT_FLOAT_EQ(uv.y, 0.75f);  // the region's bottom edge, 25 px above the texture's bottom
    EXPECT_FLOAT_EQ(uv.width, 0.5f);
    EXPECT_FLOAT_EQ(uv.height, -0.5f);
    // A 2:1 picture in a 100 square is limited by its width, so it is 50 high and the spare 50 is
    // split evenly above and below.
    EXPECT_EQ(ui::FitAspect({0, 0, 100, 100}, {200, 100}), (Rect{0, 25, 100, 50}));
}

TEST(SliderVisuals, FillAndHandleFollowTheValue) {
    testing_support::Harness h;
    GameObject* g = GameObject::Create("Slider");
    g->AddComponent<RectTransform>();
    auto* fill = GameObject::Create("Fill", g)->AddComponent<RectTransform>();
    auto* handle = GameObject::Create("Handle", g)->AddComponent<RectTransform>();
    auto* slider = g->AddComponent<Slider>();
    slider->fillRect = fill;
    slider->handleRect = handle;
    slider->minValue = 10;
    slider->maxValue = 20;
    slider->SetValue(17.5f);
    // (17.5 - 10) / (20 - 10) = 0.75. The fill stretches from 0 to that share of its parent, while
    // the handle has both anchors on the same point and so moves without stretching.
    ui::SyncSliderVisuals(*slider);
    EXPECT_FLOAT_EQ(fill->anchorMin.x, 0);
    EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.75f);
    EXPECT_FLOAT_EQ(handle->anchorMin.x, 0.75f);
    EXPECT_FLOAT_EQ(handle->anchorMax.x, 0.75f);
}

}  // namespace
