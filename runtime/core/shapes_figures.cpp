// Composite low-poly figures: trees, rocks, humanoid targets, drones, bows, arrows, target boards.
#include <algorithm>
#include <cmath>

#include "platform/engine/shapes.h"

namespace engine::Shapes {

namespace {

// Small deterministic generator, so a seed always gives the same figure.
class Dice {
public:
    // The multiply and offset spread neighbouring seeds apart and turn seed 0 into a non-zero
    // state, which the xorshift steps need: from zero they would produce only zeros. The first
    // value is drawn and dropped.
    explicit Dice(uint32_t seed) : s_(seed * 747796405u + 2891336453u) { Next(); }
    float Next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        // The low 24 bits fit a float exactly. Dividing by the largest of them makes both 0 and 1
        // possible results, which callers that truncate must allow for.
        return static_cast<float>(s_ & 0xffffff) / static_cast<float>(0xffffff);
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }

private:
    // Each draw advances this state, so adding or removing a draw in a figure changes everything
    // drawn after it, and existing seeds then give different figures.
    uint32_t s_;
};

// Only the upper end is capped, so k must not be negative. Alpha is left as it is.
Color Shade(Color c, float k) { return {std::min(1.f, c.r * k), std::min(1.f, c.g * k), std::min(1.f, c.b * k), c.a}; }

// The turn takes +y to +z, so a cone's tip ends up pointing forwards.
const Quaternion kAlongZ = Quaternion::Euler(90, 0, 0);  // turns a y-axis primitive onto z

}  // namespace

Mesh PineTree(float height, uint32_t seed, Color foliage, Color trunk) {
    Dice dice(seed);
    MeshBuilder b("pine");
    // Cylinders are centred on their origin, so the trunk is raised by half its height to stand on
    // y = 0.
    const float trunkHeight = height * 0.3f;
    b.Add(Cylinder(height * 0.035f, trunkHeight, 6, trunk, NormalMode::Flat), {0, trunkHeight / 2, 0});
    // Gives 3 or 4 tiers. The factor is 1.99 rather than 2 because Next can return exactly 1,
    // which would otherwise make a fifth tier.
    const int tiers = 3 + static_cast<int>(dice.Next() * 1.99f);
    float y = trunkHeight * 0.6f;
    // Each tier starts 0.72 of a tier above the last, and the top one needs its full height, hence
    // 0.72 * tiers + 0.28. For height 10 and 3 tiers, y is 1.8 and a tier 8.2 / 2.44 = 3.36; the
    // top is then 1.8 + 2 * 2.42 + 3.36 = 10, before the small random tilt.
    const float tierHeight = (height - y) / (static_cast<float>(tiers) * 0.72f + 0.28f);
    for (int t = 0; t < tiers; ++t) {
        // Dividing by tiers + 1 keeps the top tier from shrinking to nothing: three tiers get 1,
        // 0.75 and 0.5.
        const float shrink = 1 - static_cast<float>(t) / static_cast<float>(tiers + 1);
        const float radius = height * 0.24f * shrink * dice.Range(0.9f, 1.1f);
        const Color c = Shade(foliage, dice.Range(0.85f, 1.15f) * (0.9f + 0.1f * static_cast<float>(t)));
        b.Add(Cone(radius, tierHeight, 7, c, NormalMode::Flat), {0, y + tierHeight / 2, 0},
              Quaternion::Euler(dice.Range(-4, 4), dice.Range(0, 360), dice.Range(-4, 4)));
        y += tierHeight * 0.72f;
    }
    return b.Build();
}

Mesh RoundTree(float height, uint32_t seed, Color foliage, Color trunk) {
    Dice dice(seed);
    MeshBuilder b("round tree");
    const float trunkHeight = height * 0.45f;
    b.Add(Cylinder(height * 0.045f, trunkHeight, 6, trunk, NormalMode::Flat), {0, trunkHeight / 2, 0});
    const float crown = height * 0.28f;
    // Puts the top of the main ball at the full height. Its underside is at 0.44 of the height,
    // just below the trunk's top at 0.45, so the two join.
    const float cy = height - crown;
    b.Add(Sphere(crown, 7, 5, Shade(foliage, dice.Range(0.9f, 1.1f)), NormalMode::Flat), {0, cy, 0},
          Quaternion::Euler(0, dice.Range(0, 360), 0));
    for (int i = 0; i < 3; ++i) {
        const float a = dice.Range(0, 2 * Mathf::PI);
        const float r = crown * dice.Range(0.55f, 0.75f);
        // At most 0.7 crown out and 0.4 down, about 0.81 crown from the middle, so each small ball
        // is centred inside the main one and cannot float free.
        const Vector3 at{std::cos(a) * crown * 0.7f, cy - crown * dice.Range(0.1f, 0.4f), std::sin(a) * crown * 0.7f};
        b.Add(Sphere(r, 6, 4, Shade(foliage, dice.Range(0.8f, 1.15f)), NormalMode::Flat), at,
              Quaternion::Euler(0, dice.Range(0, 360), 0));
    }
    return b.Build();
}

Mesh Rock(float size, uint32_t seed, Color color) {
    Dice dice(seed);
    // The smooth sphere serves only as a set of shared points to displace; its normals are
    // replaced at the end.
    Mesh m = Sphere(size * 0.5f, 7, 5, color, NormalMode::Smooth);
    // Displace by a hash of the position, so the sphere's seam vertices move together.
    const float bump = dice.Range(0.18f, 0.3f);
    const float sx = dice.Range(0.9f, 1.3f), sy = dice.Range(0.55f, 0.8f), sz = dice.Range(0.8f, 1.1f);
    for (Vector3& v : m.vertices) {
        // Rounding to thousandths makes the first and last columns hash alike, although their
        // angles 0 and 2 PI give slightly different floats: z = 0 and z = -0.0000001 both become
        // 0. Without it the seam could tear open.
        const int qx = static_cast<int>(std::lround(v.x * 1000)), qy = static_cast<int>(std::lround(v.y * 1000)),
                  qz = static_cast<int>(std::lround(v.z * 1000));
        // Unsigned from the start: the products wrap by definition, where int products would overflow.
        uint32_t h = static_cast<uint32_t>(qx) * 73856093u ^ static_cast<uint32_t>(qy) * 19349663u ^
                     static_cast<uint32_t>(qz) * 83492791u ^ (seed * 2654435761u);
        h ^= h >> 15;
        h *= 2246822519u;
        h ^= h >> 13;
        // Maps the low 16 bits to a factor between 1 - bump and 1 + bump; with bump 0.3 that is
        // 0.7 to 1.3.
        const float k = 1 + bump * (static_cast<float>(h & 0xffff) / 65535.f - 0.5f) * 2;
        v = Vector3{v.x * sx, v.y * sy, v.z * sz} * k;
    }
    // The rock is raised by three quarters of its depth below the origin. With minY = -0.4 it
    // rises 0.3 and its lowest point stays at -0.1.
    float minY = 0;
    for (const Vector3& v : m.vertices) minY = std::min(minY, v.y);
    // Sunk a little into the ground so it does not look placed.
    for (Vector3& v : m.vertices) v.y -= minY * 0.75f;
    // This must follow the displacement, since it takes normals from the final positions and then
    // splits the shared vertices.
    RecalculateNormals(m, NormalMode::Flat);
    m.name = "rock";
    return m;
}

// ---- humanoid ----------------------------------------------------------------------------------
// Proportions for a 1.8 m figure, scaled by the style's height.

Vector3 HumanoidHeadCenter(const HumanoidStyle& s) { return {0, 1.62f * s.height / 1.8f, 0}; }
float HumanoidHeadRadius(const HumanoidStyle& s) { return 0.13f * s.height / 1.8f; }

// Built around the origin, not at head height, so whoever uses it alone must place it at
// HumanoidHeadCenter, as Humanoid does.
Mesh HumanoidHead(const HumanoidStyle& s) {
    const float k = s.height / 1.8f;
    const float r = HumanoidHeadRadius(s);
    MeshBuilder b("humanoid head");
    // Stretched by a tenth in height; Transformed adjusts the normals to match.
    b.Add(Sphere(r, 8, 6, s.skin, NormalMode::Flat), {}, {}, {1, 1.1f, 1});
    b.Add(Cylinder(r * 1.02f, 0.05f * k, 8, s.accent, NormalMode::Flat), {0, r * 0.35f, 0});
    // Eyes show which way the figure faces.
    for (float x : {-0.045f, 0.045f}) b.Add(Box(Vector3{0.03f, 0.025f, 0.02f} * k, s.accent), {x * k, 0.01f * k, r * 0.93f});
    return b.Build();
}

Mesh HumanoidBody(const HumanoidStyle& s) {
    // The numbers below are metres for a 1.8 m figure, and k scales sizes and positions alike so
    // the parts keep meeting.
    const float k = s.height / 1.8f;
    MeshBuilder b("humanoid body");
    for (float side : {-1.f, 1.f}) {
        const float x = side * 0.1f * k;
        // Heights stack from the ground: boots 0 to 0.1, trousers 0.1 to 0.88, shirt 0.88 to 1.48.
        // The boots are shifted towards +z, the side the face looks to.
        b.Add(Box(Vector3{0.13f, 0.1f, 0.24f} * k, s.boots), {x, 0.05f * k, 0.03f * k});
        b.Add(Box(Vector3{0.13f, 0.78f, 0.15f} * k, s.trousers), {x, 0.49f * k, 0});
        // Arms hang slightly away from the body.
        b.Add(Box(Vector3{0.1f, 0.62f, 0.11f} * k, s.shirt), {side * 0.27f * k, 1.14f * k, 0},
              Quaternion::Euler(0, 0, side * 6));
        // Set further out than the arm's centre to follow its lean: half of 0.62 at 6 degrees
        // moves the lower end out by about 0.03, from 0.27 to 0.3.
        b.Add(Box(Vector3{0.09f, 0.1f, 0.1f} * k, s.skin), {side * 0.3f * k, 0.79f * k, 0});
    }
    b.Add(Box(Vector3{0.42f, 0.6f, 0.22f} * k, s.shirt), {0, 1.18f * k, 0});
    // Slightly wider and deeper than the shirt, so its faces stand proud instead of sharing a
    // plane with it.
    b.Add(Box(Vector3{0.43f, 0.06f, 0.23f} * k, s.accent), {0, 0.91f * k, 0});
    // Reaches from 1.46 to 1.54, overlapping both the shirt's top and the head's underside so no
    // gap shows.
    b.Add(Cylinder(0.05f * k, 0.08f * k, 6, s.skin, NormalMode::Flat), {0, 1.5f * k, 0});
    return b.Build();
}

Mesh Humanoid(const HumanoidStyle& s) {
    MeshBuilder b("humanoid");
    b.Add(HumanoidBody(s));
    b.Add(HumanoidHead(s), HumanoidHeadCenter(s));
    return b.Build();
}

// ---- drone -------------------------------------------------------------------------------------

Vector3 DroneRotorOffset(int index, float span) {
    // The mask wraps the index, so 4 is the same rotor as 0. Rotors sit at 45, 135, 225 and 315
    // degrees, half a span from the centre: index 0 with span 1 gives about (0.35, 0.1, 0.35).
    const float a = Mathf::PI / 4 + Mathf::PI / 2 * static_cast<float>(index & 3);
    return {std::cos(a) * span * 0.5f, span * 0.1f, std::sin(a) * span * 0.5f};
}

Mesh DroneBody(float span, Color body, Color accent) {
    MeshBuilder b("drone body");
    const float s = span;
    b.Add(Box(Vector3{0.34f, 0.1f, 0.34f} * s, body), {0, 0, 0}, Quaternion::Euler(0, 45, 0));
    b.Add(Box(Vector3{0.22f, 0.05f, 0.22f} * s, accent), {0, 0.07f * s, 0}, Quaternion::Euler(0, 45, 0));
    b.Add(Sphere(0.06f * s, 6, 4, {0.05f, 0.05f, 0.06f}, NormalMode::Flat), {0, -0.05f * s, 0.12f * s});
    for (int i = 0; i < 4; ++i) {
        const Vector3 hub = DroneRotorOffset(i, span);
        // Negative because a positive turn about y takes +x towards -z, while the hub angles run
        // from +x towards +z.
        const float yaw = -(45.f + 90.f * static_cast<float>(i));
        // The arm is half a span long and centred halfway to the hub, so it runs from the body's
        // centre to the rotor.
        const Vector3 mid{hub.x * 0.5f, 0, hub.z * 0.5f};
        b.Add(Box(Vector3{s * 0.5f, 0.035f * s, 0.05f * s}, body), mid, Quaternion::Euler(0, yaw, 0));
        // The motor's top is at 0.04 + 0.04 = 0.08 of the span, under the rotor that Drone places
        // at 0.1.
        b.Add(Cylinder(0.045f * s, 0.08f * s, 8, accent, NormalMode::Flat), {hub.x, hub.y * 0.4f, hub.z});
    }
    return b.Build();
}

// Centred on its own axis, so it can be turned about y before being moved to DroneRotorOffset.
Mesh DroneRotor(float span, Color color) {
    MeshBuilder b("drone rotor");
    b.Add(Box(Vector3{span * 0.42f, span * 0.008f, span * 0.045f}, color));
    b.Add(Cylinder(span * 0.02f, span * 0.03f, 6, color, NormalMode::Flat));
    return b.Build();
}

Mesh Drone(float span, Color body, Color accent) {
    MeshBuilder b("drone");
    // Body and rotors must get the same span, since both take the hub positions from
    // DroneRotorOffset.
    b.Add(DroneBody(span, body, accent));
    for (int i = 0; i < 4; ++i)
        b.Add(DroneRotor(span), DroneRotorOffset(i, span), Quaternion::Euler(0, 30.f * static_cast<float>(i), 0));
    return b.Build();
}

// ---- bow and arrow -----------------------------------------------------------------------------

Mesh Bow(float length, Color wood, Color grip, Color string) {
    MeshBuilder b("bow");
    // Boxes per half of the bow; the loop runs from -10 to 9 and makes 20.
    const int pieces = 10;
    const float half = length / 2;
    const float depth = length * 0.16f;  // how far the tips sit behind the grip
    // The limb's centre line: behind the grip by depth * t^2, flicking forward near the tips.
    auto limb = [&](float t) {
        // The flick is zero up to |t| = 0.8 and grows to 0.35 * depth at the tip, which leaves the
        // tip at -0.65 * depth. For length 1.4, depth is 0.224 and the tip's z about -0.146.
        const float z = -depth * t * t + depth * 0.35f * std::pow(std::max(0.f, std::abs(t) - 0.8f) / 0.2f, 2.f);
        return Vector3{0, half * t, z};
    };
    for (int i = -pieces; i < pieces; ++i) {
        const float t0 = static_cast<float>(i) / static_cast<float>(pieces);
        const float t1 = static_cast<float>(i + 1) / static_cast<float>(pieces);
        const Vector3 p0 = limb(t0), p1 = limb(t1);
        const Vector3 d = p1 - p0;
        // Tapers from 0.028 of the length at the grip towards 0.014 at the tips. The boxes are
        // also 5% longer than their step, so neighbours overlap where the limb bends.
        const float thick = length * (0.028f - 0.014f * std::abs((t0 + t1) / 2));
        const Quaternion along = Quaternion::LookRotation(d.normalized(), Vector3::forward() * -1);
        // LookRotation points z along the limb; the box is long in z.
        b.Add(Box({thick * 1.6f, thick, d.magnitude() * 1.05f}, wood), (p0 + p1) * 0.5f, along);
    }
    // These sizes suit a bow 1.4 long and are scaled from there.
    b.Add(Box(Vector3{0.045f, 0.16f, 0.05f} * (length / 1.4f), grip), {0, 0, -0.005f});
    // The string, tip to tip, a little behind the tips.
    const Vector3 top = limb(1), bottom = limb(-1);
    // limb is symmetric in t, so both tips share one z and a single upright box can span them.
    b.Add(Box({0.006f, top.y - bottom.y, 0.006f}, string), {0, 0, top.z - 0.01f});
    return b.Build();
}

Mesh Arrow(float length, Color shaft, Color head, Color fletching) {
    MeshBuilder b("arrow");
    const float r = length * 0.0075f;
    // The arrow's tail is at z = 0 and its tip at z = length. For length 0.8 the head is 0.056:
    // the shaft ends at 0.744, where the head begins.
    const float headLength = length * 0.07f;
    b.Add(Cylinder(r, length - headLength, 5, shaft, NormalMode::Flat), {0, 0, (length - headLength) / 2}, kAlongZ);
    b.Add(Cone(r * 2.6f, headLength, 5, head, NormalMode::Flat), {0, 0, length - headLength / 2}, kAlongZ);
    for (int i = 0; i < 3; ++i) {
        // The roll turns both the vane and its offset, so each vane extends outwards from the
        // shaft's axis, a third of a turn from the next.
        const Quaternion roll = Quaternion::Euler(0, 0, 120.f * static_cast<float>(i));
        b.Add(Box({0.001f, length * 0.04f, length * 0.12f}, fletching), roll * Vector3{0, length * 0.02f, length * 0.1f}, roll);
    }
    b.Add(Box(Vector3{r * 2.4f, r * 2.4f, length * 0.02f}, fletching), {0, 0, length * 0.01f});
    return b.Build();
}

Mesh TargetBoard(float radius) {
    MeshBuilder b("target board");
    // Listed from the outermost ring inwards; the loop below expects exactly five.
    const Color rings[] = {{0.95f, 0.95f, 0.92f}, {0.12f, 0.12f, 0.12f}, {0.15f, 0.45f, 0.85f},
                           {0.88f, 0.16f, 0.14f}, {1.0f, 0.84f, 0.16f}};
    // Half the thickness back, so the front face lies at z = 0 and the rings are laid onto it.
    b.Add(Cylinder(radius * 1.04f, radius * 0.12f, 24, Color{0.70f, 0.58f, 0.38f}, NormalMode::Flat), {0, 0, -radius * 0.06f}, kAlongZ);
    for (int i = 0; i < 5; ++i) {
        // Full discs rather than hoops, with radii 1, 0.81, 0.62, 0.43 and 0.24 of the board's;
        // each smaller one covers the middle of the last.
        const float r = radius * (1 - 0.19f * static_cast<float>(i));
        // Each ring a hair in front of the last, so they never fight in the depth buffer.
        b.Add(Cylinder(r, radius * 0.01f, 32, rings[i], NormalMode::Flat), {0, 0, radius * (0.005f + 0.004f * static_cast<float>(i))}, kAlongZ);
    }
    return b.Build();
}

}  // namespace engine::Shapes
