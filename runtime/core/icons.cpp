// The procedural icons, panels, discs, rings and tiling textures of platform/engine/icons.h.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>

#include "platform/engine/icons.h"
#include "runtime/core/icons_raster.h"

namespace engine::Icons {

using namespace icons_raster;

namespace {

constexpr float kPi = Mathf::PI;

const Color kGoldTop{1.0f, 0.90f, 0.35f}, kGoldBottom{0.93f, 0.60f, 0.06f}, kGoldEdge{0.62f, 0.36f, 0.04f};
const Color kGlyph{1, 1, 1}, kGlyphShade{0.86f, 0.88f, 0.92f};
const Color kSteelTop{0.82f, 0.84f, 0.88f}, kSteelBottom{0.52f, 0.55f, 0.60f}, kDark{0.16f, 0.16f, 0.18f};

// Turns the sample point backwards about the centre, which turns the shape forwards by the angle.
// With a quarter turn, the point one unit along x from the centre reads the shape at one unit
// along negative y. The lambda captures by value, so the result does not depend on the arguments
// staying alive.
Sdf Rotated(Sdf s, Vector2 centre, float radians) {
    const float c = std::cos(radians), si = std::sin(radians);
    return [=](Vector2 p) {
        const Vector2 d = p - centre;
        return s(centre + Vector2{c * d.x + si * d.y, -si * d.x + c * d.y});
    };
}

// A filled shape with a darker rim and a drop shadow: the look every coloured icon shares.
void Solid(Raster& r, const Sdf& shape, Color top, Color bottom, Color edge, float rim = 0.03f) {
    // The grown shape goes down first in the edge colour and the shape itself covers its middle,
    // so only a band as wide as the rim stays visible. The shadow takes the grown outline too, to
    // match what is seen.
    r.Shadow(Offset(shape, rim));
    r.Fill(Offset(shape, rim), edge);
    r.Fill(shape, top, bottom);
}

// White glyphs for buttons: a soft shadow keeps them readable on any button colour.
void Glyph(Raster& r, const Sdf& shape) {
    r.Shadow(shape, {0.01f, 0.025f}, 0.45f);
    r.Fill(shape, kGlyph, kGlyphShade);
}

void DrawStar(Raster& r) {
    Solid(r, Star({0.5f, 0.54f}, 0.44f, 0.2f), kGoldTop, kGoldBottom, kGoldEdge);
    r.Fill(Star({0.5f, 0.5f}, 0.2f, 0.09f), {1, 0.97f, 0.7f, 0.55f});
}

void DrawStarEmpty(Raster& r) {
    const Sdf star = Star({0.5f, 0.54f}, 0.42f, 0.19f);
    r.Fill(star, {0.25f, 0.26f, 0.3f, 0.55f});
    // The star grown by 0.03 minus the star shrunk by 0.02 leaves an outline 0.05 wide that
    // straddles the edge of the fill.
    r.Fill(Subtract(Offset(star, 0.03f), Offset(star, -0.02f)), {0.75f, 0.76f, 0.8f}, {0.55f, 0.56f, 0.6f});
}

void DrawLock(Raster& r, bool open) {
    const float lift = open ? 0.1f : 0;
    // The open shackle is raised by 0.1 and has only its right leg, so its left end hangs free;
    // the closed one has both legs. The legs run to y 0.5 in both cases, while the body begins at
    // 0.46.
    const Sdf shackle = open ? Union(Arc({0.5f, 0.36f - lift}, 0.18f, 0.05f, -kPi, 0), Segment({0.68f, 0.36f - lift}, {0.68f, 0.5f}, 0.05f))
                             : Union(Arc({0.5f, 0.38f}, 0.18f, 0.05f, -kPi, 0),
                                     Union(Segment({0.32f, 0.38f}, {0.32f, 0.5f}, 0.05f), Segment({0.68f, 0.38f}, {0.68f, 0.5f}, 0.05f)));
    Solid(r, shackle, kSteelTop, kSteelBottom, {0.3f, 0.31f, 0.35f}, 0.02f);
    const Sdf body = RoundBox({0.5f, 0.68f}, {0.3f, 0.22f}, 0.06f);
    // Drawn after the shackle, so that the body covers the ends of the legs.
    Solid(r, body, kGoldTop, kGoldBottom, kGoldEdge);
    r.Fill(Union(Circle({0.5f, 0.64f}, 0.06f), Polygon({{0.47f, 0.66f}, {0.53f, 0.66f}, {0.55f, 0.8f}, {0.45f, 0.8f}})), {0.35f, 0.2f, 0.05f});
}

void DrawCoin(Raster& r) {
    Solid(r, Circle({0.5f, 0.5f}, 0.42f), kGoldTop, kGoldBottom, kGoldEdge, 0.035f);
    r.Fill(Subtract(Circle({0.5f, 0.5f}, 0.33f), Circle({0.5f, 0.5f}, 0.3f)), {0.8f, 0.5f, 0.05f, 0.8f});
    r.Fill(Star({0.5f, 0.52f}, 0.2f, 0.09f), {1, 0.95f, 0.6f}, {0.96f, 0.72f, 0.2f});
}

void DrawCash(Raster& r) {
    const Color green{0.45f, 0.78f, 0.38f}, greenDark{0.22f, 0.52f, 0.22f}, edge{0.12f, 0.34f, 0.14f};
    // The back note is tilted about its own centre first and shifted afterwards, in the Translate
    // below. It is painted before the front note, which overlaps it.
    const Sdf back = Rotated(RoundBox({0.5f, 0.5f}, {0.4f, 0.22f}, 0.04f), {0.5f, 0.5f}, -0.25f);
    Solid(r, Translate(back, {-0.02f, -0.06f}), Color{0.35f, 0.62f, 0.3f}, Color{0.2f, 0.45f, 0.2f}, edge, 0.02f);
    const Sdf note = RoundBox({0.5f, 0.58f}, {0.42f, 0.23f}, 0.04f);
    Solid(r, note, green, greenDark, edge, 0.025f);
    // Two nested boxes, 0.02 apart on each side, leave a thin printed border.
    r.Fill(Subtract(RoundBox({0.5f, 0.58f}, {0.36f, 0.17f}, 0.03f), RoundBox({0.5f, 0.58f}, {0.34f, 0.15f}, 0.02f)), {0.8f, 0.95f, 0.75f, 0.7f});
    r.Fill(Circle({0.5f, 0.58f}, 0.1f), {0.8f, 0.95f, 0.75f}, {0.6f, 0.85f, 0.55f});
    r.Fill(Segment({0.5f, 0.52f}, {0.5f, 0.64f}, 0.018f), greenDark);
}

void DrawGold(Raster& r) {
    auto bar = [](Vector2 c) {
        return Polygon({{c.x - 0.16f, c.y - 0.08f}, {c.x + 0.16f, c.y - 0.08f}, {c.x + 0.22f, c.y + 0.08f}, {c.x - 0.22f, c.y + 0.08f}});
    };
    // The upper bar comes last because its rim overlaps the rims of the two below: it reaches down
    // to about 0.645, while theirs start at 0.635.
    for (Vector2 c : {Vector2{0.28f, 0.74f}, Vector2{0.72f, 0.74f}, Vector2{0.5f, 0.54f}}) {
        Solid(r, bar(c), kGoldTop, kGoldBottom, kGoldEdge, 0.025f);
        r.Fill(Polygon({{c.x - 0.12f, c.y - 0.05f}, {c.x + 0.12f, c.y - 0.05f}, {c.x + 0.14f, c.y - 0.01f}, {c.x - 0.14f, c.y - 0.01f}}), {1, 0.97f, 0.75f, 0.6f});
    }
    r.Fill(Star({0.72f, 0.3f}, 0.09f, 0.025f, 4), {1, 1, 0.9f});
}

void DrawPower(Raster& r) {
    // The cap reaches down to 0.22 and the case starts at 0.2, so the two join into one outline
    // with a single rim.
    const Sdf shell = Union(RoundBox({0.5f, 0.56f}, {0.24f, 0.36f}, 0.06f), RoundBox({0.5f, 0.17f}, {0.1f, 0.05f}, 0.02f));
    Solid(r, shell, {0.35f, 0.36f, 0.4f}, {0.2f, 0.2f, 0.24f}, {0.08f, 0.08f, 0.1f}, 0.025f);
    r.Fill(RoundBox({0.5f, 0.58f}, {0.18f, 0.3f}, 0.035f), {0.45f, 0.95f, 0.4f}, {0.15f, 0.7f, 0.2f});
    r.Fill(Polygon({{0.56f, 0.3f}, {0.38f, 0.62f}, {0.5f, 0.62f}, {0.44f, 0.86f}, {0.62f, 0.52f}, {0.5f, 0.52f}}), {1, 1, 0.85f}, {1, 0.9f, 0.4f});
}

void DrawBow(Raster& r) {
    const Color woodTop{0.78f, 0.5f, 0.24f}, woodBottom{0.52f, 0.3f, 0.12f};
    const Vector2 c{0.86f, 0.5f};
    // The arc runs from 126 to 234 degrees about a centre near the right edge, so the bow bulges
    // to the left and its leftmost point is at x 0.36.
    const float radius = 0.5f, from = kPi * 0.7f, to = kPi * 1.3f;
    // The string's ends are computed from the same angles and radius as the arc, so they stay on
    // the limb tips when those values change.
    const Vector2 t0 = c + Vector2{std::cos(from), std::sin(from)} * radius;
    const Vector2 t1 = c + Vector2{std::cos(to), std::sin(to)} * radius;
    r.Fill(Segment(t0, t1, 0.012f), {0.95f, 0.93f, 0.86f});
    Solid(r, Arc(c, radius, 0.04f, from, to), woodTop, woodBottom, {0.3f, 0.16f, 0.06f}, 0.02f);
    // The grip sits at the arc's leftmost point, centre minus radius.
    r.Fill(RoundBox({c.x - radius, 0.5f}, {0.05f, 0.09f}, 0.02f), {0.25f, 0.15f, 0.1f});
    // A nocked arrow across the bow.
    r.Fill(Segment({0.2f, 0.5f}, {0.8f, 0.5f}, 0.016f), {0.86f, 0.72f, 0.48f});
    r.Fill(Polygon({{0.1f, 0.5f}, {0.22f, 0.44f}, {0.22f, 0.56f}}), kSteelTop, kSteelBottom);
    r.Fill(Polygon({{0.7f, 0.5f}, {0.84f, 0.5f}, {0.88f, 0.42f}, {0.76f, 0.42f}}), {0.95f, 0.3f, 0.25f});
    r.Fill(Polygon({{0.7f, 0.5f}, {0.84f, 0.5f}, {0.88f, 0.58f}, {0.76f, 0.58f}}), {0.75f, 0.12f, 0.1f});
}

void DrawArrow(Raster& r) {
    const Vector2 tail{0.16f, 0.84f}, tip{0.84f, 0.16f};
    // Both are unit vectors at right angles, so the offsets below are lengths along and across the
    // arrow, whichever way it points.
    const Vector2 dir = (tip - tail).normalized(), side{dir.y, -dir.x};
    r.Shadow(Segment(tail, tip, 0.035f));
    // The shaft stops 0.1 short of the tip; the head is 0.2 long and covers its end, so the blunt
    // shaft does not show at the point.
    r.Fill(Segment(tail, tip - dir * 0.1f, 0.025f), {0.86f, 0.72f, 0.48f}, {0.62f, 0.46f, 0.26f});
    r.Fill(Polygon({tip, tip - dir * 0.2f + side * 0.09f, tip - dir * 0.2f - side * 0.09f}), kSteelTop, kSteelBottom);
    // The sign mirrors the feather to the other side of the shaft.
    for (float s : {1.f, -1.f}) {
        const Vector2 a = tail + dir * 0.04f, b = tail + dir * 0.2f;
        r.Fill(Polygon({a, b, b + side * (0.08f * s) - dir * 0.05f, a + side * (0.08f * s) - dir * 0.03f}), {0.95f, 0.3f, 0.25f}, {0.75f, 0.12f, 0.1f});
    }
}

void DrawGun(Raster& r) {
    const Color woodTop{0.62f, 0.38f, 0.18f}, woodBottom{0.40f, 0.22f, 0.10f};
    const Sdf grip = Polygon({{0.25f, 0.46f}, {0.43f, 0.46f}, {0.37f, 0.84f}, {0.15f, 0.84f}});
    Solid(r, grip, woodTop, woodBottom, {0.22f, 0.12f, 0.05f}, 0.02f);
    const Sdf guard = Union(Segment({0.43f, 0.5f}, {0.45f, 0.63f}, 0.02f),
                            Union(Segment({0.45f, 0.63f}, {0.58f, 0.63f}, 0.02f), Segment({0.58f, 0.63f}, {0.6f, 0.5f}, 0.02f)));
    r.Fill(guard, kDark);
    r.Fill(Segment({0.52f, 0.5f}, {0.5f, 0.58f}, 0.016f), kDark);
    const Sdf steel = Union(Union(RoundBox({0.55f, 0.36f}, {0.34f, 0.06f}, 0.02f), RoundBox({0.44f, 0.41f}, {0.24f, 0.09f}, 0.03f)),
                            RoundBox({0.85f, 0.28f}, {0.02f, 0.03f}, 0.01f));
    // The steel goes over the top of the grip, which starts at 0.46 while the frame reaches down
    // to 0.5. Painted earlier, it would have the grip's upper edge across it.
    Solid(r, steel, kSteelTop, kSteelBottom, {0.25f, 0.26f, 0.3f}, 0.025f);
    r.Fill(RoundBox({0.5f, 0.35f}, {0.2f, 0.012f}, 0.01f), {1, 1, 1, 0.35f});
}

void DrawGear(Raster& r) {
    // Each pass wraps the shape so far in one more union, adding a tooth every 45 degrees. A tooth
    // spans y 0.06 to 0.26 before turning and the disc begins at 0.2, so tooth and disc overlap
    // without a gap. The hole is cut last, from the finished outline.
    Sdf gear = Circle({0.5f, 0.5f}, 0.3f);
    for (int i = 0; i < 8; ++i)
        gear = Union(gear, Rotated(RoundBox({0.5f, 0.16f}, {0.07f, 0.1f}, 0.02f), {0.5f, 0.5f}, kPi / 4 * static_cast<float>(i)));
    Glyph(r, Subtract(gear, Circle({0.5f, 0.5f}, 0.13f)));
}

}  // namespace

const char* Name(Icon icon) {
    // Looked up by the enum's numeric value, so the entries must follow the order of Icon. The
    // assertion below checks only how many there are, not their order.
    static const char* names[] = {"star", "star empty", "lock", "unlock", "coin", "cash", "gold", "power", "bow",
                                  "arrow", "play", "pause", "home", "restart", "check", "close", "back", "settings", "gun"};
    static_assert(sizeof(names) / sizeof(names[0]) == static_cast<size_t>(Icon::Count));
    const auto i = static_cast<size_t>(icon);
    // Count and values beyond it get the generic name instead of reading past the table.
    return i < static_cast<size_t>(Icon::Count) ? names[i] : "icon";
}

Texture2D Draw(Icon icon, int size, bool white) {
    // Sizes outside 8 to 1024 are brought into range, so the texture can differ in size from the
    // request.
    size = std::clamp(size, 8, 1024);
    Raster r(size);
    switch (icon) {
        case Icon::Star: DrawStar(r); break;
        case Icon::StarEmpty: DrawStarEmpty(r); break;
        case Icon::Lock: DrawLock(r, false); break;
        case Icon::Unlock: DrawLock(r, true); break;
        case Icon::Coin: DrawCoin(r); break;
        case Icon::Cash: DrawCash(r); break;
        case Icon::Gold: DrawGold(r); break;
        case Icon::Power: DrawPower(r); break;
        case Icon::Bow: DrawBow(r); break;
        case Icon::Arrow: DrawArrow(r); break;
        case Icon::Play: Glyph(r, Offset(Polygon({{0.34f, 0.2f}, {0.8f, 0.5f}, {0.34f, 0.8f}}), 0.03f)); break;
        case Icon::Pause:
            Glyph(r, Union(RoundBox({0.35f, 0.5f}, {0.09f, 0.3f}, 0.03f), RoundBox({0.65f, 0.5f}, {0.09f, 0.3f}, 0.03f)));
            break;
        case Icon::Home:
            // The door is cut out of roof and walls together. It reaches down to 0.87, just past
            // the walls' lower edge at 0.86, so the opening has no sill.
            Glyph(r, Subtract(Union(Offset(Polygon({{0.5f, 0.14f}, {0.88f, 0.5f}, {0.12f, 0.5f}}), 0.02f),
                                    RoundBox({0.5f, 0.64f}, {0.26f, 0.22f}, 0.02f)),
                              RoundBox({0.5f, 0.74f}, {0.07f, 0.13f}, 0.02f)));
            break;
        case Icon::Restart:
            // The arc sweeps 324 degrees, from -63 to 261, and leaves a gap of 36 degrees beside
            // the arrowhead.
            Glyph(r, Union(Arc({0.5f, 0.52f}, 0.28f, 0.06f, -kPi * 0.35f, kPi * 1.45f),
                           Polygon({{0.66f, 0.08f}, {0.84f, 0.32f}, {0.56f, 0.36f}})));
            break;
        // Both strokes share the point at 0.42, 0.74, which makes the elbow.
        case Icon::Check: Glyph(r, Union(Segment({0.2f, 0.52f}, {0.42f, 0.74f}, 0.07f), Segment({0.42f, 0.74f}, {0.82f, 0.28f}, 0.07f))); break;
        case Icon::Close: Glyph(r, Union(Segment({0.24f, 0.24f}, {0.76f, 0.76f}, 0.07f), Segment({0.76f, 0.24f}, {0.24f, 0.76f}, 0.07f))); break;
        case Icon::Back: Glyph(r, Union(Segment({0.62f, 0.2f}, {0.34f, 0.5f}, 0.07f), Segment({0.34f, 0.5f}, {0.62f, 0.8f}, 0.07f))); break;
        case Icon::Settings: DrawGear(r); break;
        case Icon::Gun: DrawGun(r); break;
        // Not a picture: the raster stays as it was created.
        case Icon::Count: break;
    }
    if (white) r.MakeWhite();
    return r.ToTexture(Name(icon));
}

namespace {
// Takes the texture by value and moves it into shared storage, so a caller passing a temporary
// pays for no pixel copy.
std::shared_ptr<const Sprite> MakeSprite(Texture2D t, std::string name) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::move(name);
    sprite->texture = std::make_shared<const Texture2D>(std::move(t));
    return sprite;
}

// Sprites shared while some image holds them: a scene's panels and icons go with the scene (and
// the device's copies with them) instead of staying for the rest of the run.
template <class Key>
class SharedSprites {
public:
    // Returns the sprite still held under this key, or calls make and remembers the result weakly.
    // The cache itself keeps nothing alive: once the last holder lets go, the next request draws
    // again. There is no lock, so calls on one cache must not overlap.
    template <class Make>
    std::shared_ptr<const Sprite> Get(const Key& key, Make&& make) {
        // Creates an empty slot for a new key; locking an empty slot or an expired one gives null,
        // so both cases go on to make.
        auto& slot = live_[key];
        if (auto held = slot.lock()) return held;
        std::shared_ptr<const Sprite> made = make();
        slot = made;
        // Runs after the slot is filled and while the local pointer still holds the sprite, so the
        // sweep cannot drop the entry just made.
        if (++madeSinceSweep_ >= 64) Sweep();
        return made;
    }

private:
    // Expired entries keep their keys in the map until this runs. Sweeping once per 64 sprites
    // made bounds the leftovers without a full pass on each request.
    void Sweep() {
        madeSinceSweep_ = 0;
        std::erase_if(live_, [](const auto& entry) { return entry.second.expired(); });
    }
    std::map<Key, std::weak_ptr<const Sprite>> live_;
    int madeSinceSweep_ = 0;
};
// Declared ahead because Panel calls it before its definition further down.
std::shared_ptr<const Sprite> DrawPanel(Vector2 size, const PanelStyle& s);
}  // namespace

std::shared_ptr<const Sprite> Get(Icon icon, int size, bool white) {
    static SharedSprites<std::tuple<int, int, bool>> cache;
    // The lambda runs only on a miss, within this call, so capturing the parameters by reference
    // is enough.
    return cache.Get({static_cast<int>(icon), size, white},
                     [&] { return MakeSprite(Draw(icon, size, white), std::string("icon ") + Name(icon)); });
}

std::shared_ptr<const Sprite> Panel(Vector2 size, const PanelStyle& s) {
    using Key = std::tuple<int, int, int, uint32_t, uint32_t, int, int>;
    // Packs a colour into 32 bits, red in the highest byte, after clamping each channel: 1, 0.5,
    // 0, 1 becomes 255, 128, 0, 255.
    auto pack = [](Color c) {
        auto b = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
        return b(c.r) << 24 | b(c.g) << 16 | b(c.b) << 8 | b(c.a);
    };
    static SharedSprites<Key> cache;
    // Lengths and factors become whole numbers so that nearly equal panels share one sprite: the
    // size in whole units, radius and outline width in quarters, the shade in thousandths. Radii
    // 12.25 and 12.3 both give 49 and use whichever was drawn first. A style field that changes
    // the drawing must be added to this key.
    const Key key{static_cast<int>(size.x), static_cast<int>(size.y), static_cast<int>(s.radius * 4), pack(s.fill),
                  pack(s.outline), static_cast<int>(s.outlineWidth * 4), static_cast<int>(s.shade * 1000)};
    return cache.Get(key, [&] { return DrawPanel(size, s); });
}

namespace {
std::shared_ptr<const Sprite> DrawPanel(Vector2 size, const PanelStyle& s) {
    // Drawn at most 512 pixels on its long side; the same aspect keeps the corners round.
    const float w = std::max(size.x, 4.f), h = std::max(size.y, 4.f);
    // Only ever scales down: a 1024 by 256 panel gets 0.5 and is drawn at 512 by 128, while a
    // small one keeps its size.
    const float k = std::min(1.f, 512.f / std::max(w, h));
    const int pw = std::max(4, static_cast<int>(std::lround(w * k))), ph = std::max(4, static_cast<int>(std::lround(h * k)));
    Raster r(pw, ph);
    // Units of the image height.
    const float u = 1.f / (h * k);
    const Vector2 half{w * k * u / 2, 0.5f};
    // Capped at half the shorter side; a larger radius gives fully rounded ends.
    const float radius = std::min(s.radius * k * u, std::min(half.x, half.y));
    const float px = u;  // one pixel: keeps the edge inside the image
    const Sdf outer = RoundBox(half, {half.x - px, half.y - px}, radius);
    const Color top{std::min(1.f, s.fill.r), std::min(1.f, s.fill.g), std::min(1.f, s.fill.b), s.fill.a};
    const Color bottom{s.fill.r * (1 - s.shade), s.fill.g * (1 - s.shade), s.fill.b * (1 - s.shade), s.fill.a};
    // An outline without width or fully transparent counts as none, and the fill then takes the
    // whole outer box.
    if (s.outlineWidth > 0 && s.outline.a > 0) {
        r.Fill(outer, s.outline);
        const float ow = s.outlineWidth * k * u;
        // The radius shrinks by the outline width along with the box, which keeps the outline
        // equally wide around the corners. It stops at zero when the outline is wider than the
        // corner radius.
        r.Fill(RoundBox(half, {half.x - px - ow, half.y - px - ow}, std::max(0.f, radius - ow)), top, bottom);
    } else {
        r.Fill(outer, top, bottom);
    }
    return MakeSprite(r.ToTexture("panel"), "panel");
}
}  // namespace

std::shared_ptr<const Sprite> Disc(int size) {
    static SharedSprites<int> cache;
    return cache.Get(size, [&] {
        Raster r(std::clamp(size, 4, 1024));
        // The radius stays one pixel short of the image's edge, so the rim is not cut off:
        // 0.484375 at size 64.
        r.Fill(Circle({0.5f, 0.5f}, 0.5f - 1.f / static_cast<float>(size)), Color::white());
        return MakeSprite(r.ToTexture("disc"), "disc");
    });
}

std::shared_ptr<const Sprite> Ring(int size, float thickness) {
    static SharedSprites<std::pair<int, int>> cache;
    // The thickness is keyed in thousandths, so rings closer than that may share a sprite.
    return cache.Get({size, static_cast<int>(thickness * 1000)}, [&] {
        Raster r(std::clamp(size, 4, 1024));
        const float outer = 0.5f - 1.f / static_cast<float>(size);
        // The thickness is a share of the outer radius, not of the image: at size 100, 0.25 gives
        // 0.1225, about 12 pixels. At 1 the hole closes and the ring becomes a disc.
        const float t = std::clamp(thickness, 0.01f, 1.f) * outer;
        r.Fill(Subtract(Circle({0.5f, 0.5f}, outer), Circle({0.5f, 0.5f}, outer - t)), Color::white());
        return MakeSprite(r.ToTexture("ring"), "ring");
    });
}

std::shared_ptr<const Texture2D> ChevronTexture(Color stripe, Color background) {
    Raster r(64);
    // The box extends 0.1 past the image on each side, so its edges fall outside and the
    // background fills the corners too.
    r.Fill(RoundBox({0.5f, 0.5f}, {0.6f, 0.6f}, 0), background);
    // The stripe is 0.25 wide at its ends and at its point, so it keeps the same horizontal width
    // all along.
    r.Fill(Polygon({{0.2f, 0.1f}, {0.45f, 0.1f}, {0.8f, 0.5f}, {0.45f, 0.9f}, {0.2f, 0.9f}, {0.55f, 0.5f}}), stripe);
    return std::make_shared<const Texture2D>(r.ToTexture("chevrons"));
}

// Each cell is 8 pixels square, so 4 cells give a 32 by 32 texture of 4096 bytes. An even count is
// needed for a seamless repeat: with an odd one the first and last cells of a row have the same
// colour and meet at the seam. Every call builds a new texture.
std::shared_ptr<const Texture2D> CheckerTexture(Color a, Color b, int cells) {
    cells = std::clamp(cells, 1, 64);
    Texture2D t;
    t.name = "checker";
    t.width = t.height = cells * 8;
    t.pixels.resize(static_cast<size_t>(t.width) * static_cast<size_t>(t.height) * 4);
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
    for (int y = 0; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x) {
            // The colour follows the parity of column plus row: pixel 8, 0 is in cell 1, 0 and
            // gets b, while pixel 8, 8 is in cell 1, 1 and gets a.
            const Color c = ((x / 8 + y / 8) % 2 == 0) ? a : b;
            uint8_t* p = &t.pixels[(static_cast<size_t>(y) * static_cast<size_t>(t.width) + static_cast<size_t>(x)) * 4];
            p[0] = byte(c.r);
            p[1] = byte(c.g);
            p[2] = byte(c.b);
            p[3] = byte(c.a);
        }
    t.version = 1;
    return std::make_shared<const Texture2D>(std::move(t));
}

}  // namespace engine::Icons
