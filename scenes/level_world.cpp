/*
 * Grows a level's outdoor world: ground, water, sky, scattered scenery and props. Nothing is built
 * at first; a callback left on the environment object later makes one LevelGround from the level's
 * terrain settings and passes it to the building steps. That ground is the common source of
 * heights for the drawn mesh, the collider, the water and whatever is placed, which keeps them in
 * agreement. Its water levels are settled in its constructor from the bare hills, and only then
 * may the finished height be asked for or cached. Scenery comes from a seeded dice, so the order
 * of its draws is part of the level's look.
 */
#include "scenes/level_world.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "platform/engine/shapes.h"
#include "platform/fpskit.h"
#include "platform/quality.h"
#include "scenes/scatter.h"

namespace quiver::level_scene {

using namespace engine;
using content::LevelSpec;

namespace {

// The ground is drawn in pieces of this many cells a side, and from its half-resolution stand-in
// beyond this many metres.
constexpr int kGroundChunkCells = 8;
constexpr float kDistantGround = 50;

// Gives 0 up to a and 1 from b on, flat at both ends so that blends show no crease; a quarter of
// the way gives about 0.16. The two bounds must differ, as their difference is the divisor.
float SmoothStep(float a, float b, float v) {
    const float t = Mathf::Clamp01((v - a) / (b - a));
    return t * t * (3 - 2 * t);
}


// Stays within 0..1: two waves of weight 0.25 around 0.5. It depends on the position alone, so the
// patches do not change with a level's seed.
float Noise(float x, float z) {
    return 0.5f + 0.25f * std::sin(x * 0.37f + std::sin(z * 0.21f) * 2.f) + 0.25f * std::sin(z * 0.43f + std::cos(x * 0.17f) * 2.f);
}

// Blends in layers, each over the last: patches by noise, then dirt, then rock by slope. At a
// slope of 0.45 dirt is at its full 80% and rock only begins; from 0.7 on rock covers everything
// beneath it.
Color GroundColor(const std::string& ground, float x, float z, float h, float slope) {
    struct Pal {
        Color grass, patch, dirt, rock;
    };
    static const std::map<std::string, Pal> palettes = {
        {"meadow", {{0.38f, 0.58f, 0.24f}, {0.50f, 0.64f, 0.28f}, {0.48f, 0.38f, 0.24f}, {0.50f, 0.50f, 0.47f}}},
        {"forest", {{0.22f, 0.40f, 0.18f}, {0.32f, 0.30f, 0.17f}, {0.36f, 0.27f, 0.17f}, {0.42f, 0.43f, 0.40f}}},
        {"dry", {{0.62f, 0.56f, 0.32f}, {0.55f, 0.47f, 0.27f}, {0.58f, 0.44f, 0.28f}, {0.56f, 0.52f, 0.46f}}},
        {"rock", {{0.44f, 0.48f, 0.36f}, {0.52f, 0.52f, 0.48f}, {0.45f, 0.40f, 0.33f}, {0.58f, 0.58f, 0.56f}}},
        {"snow", {{0.90f, 0.92f, 0.95f}, {0.80f, 0.84f, 0.90f}, {0.62f, 0.60f, 0.58f}, {0.50f, 0.50f, 0.52f}}},
    };
    // An unknown ground name throws here; a new kind of ground needs its row in the table first.
    const Pal& p = palettes.at(ground);
    const float n = Noise(x, z);
    Color c = Color::Lerp(p.grass, p.patch, SmoothStep(0.45f, 0.8f, n));
    c = Color::Lerp(c, p.dirt, SmoothStep(0.25f, 0.45f, slope) * 0.8f);
    c = Color::Lerp(c, p.rock, SmoothStep(0.45f, 0.7f, slope));
    // Hill tops a touch lighter.
    const float lift = Mathf::Clamp01(h / 25.f) * 0.08f;
    return {c.r + lift, c.g + lift, c.b + lift, 1};
}

MeshRenderer* AddMesh(GameObject* g, std::shared_ptr<const Mesh> mesh, bool shadows = true) {
    auto* r = g->AddComponent<MeshRenderer>();
    r->mesh = std::move(mesh);
    r->material = FigureMaterial();
    r->castShadows = shadows;
    return r;
}

GameObject* Place(const char* name, GameObject* parent, Vector3 position, float yaw, float scale = 1) {
    GameObject* g = GameObject::Create(name, parent);
    g->transform().localPosition = position;
    g->transform().localRotation = Quaternion::Euler(0, yaw, 0);
    g->transform().localScale = Vector3::one() * scale;
    return g;
}

// Places where scenery must not stand: the player, every enemy and its patrol, the lines of fire and
// the scripted spots.
struct KeepClear {
    // A strip with rounded ends on the ground plane. A circle is stored as a strip whose two ends
    // coincide, so one distance test serves both.
    struct Segment {
        Vector2 a, b;
        float radius;
    };
    std::vector<Segment> segments;

    void Circle(Vector2 p, float r) { segments.push_back({p, p, r}); }
    void Line(Vector2 a, Vector2 b, float r) { segments.push_back({a, b, r}); }
    // Measures from p to the nearest point of each strip and adds the candidate's own radius to
    // the strip's. A tree that claims 1.5 m is refused within 3.7 m of a line of fire of radius
    // 2.2.
    bool Blocks(Vector2 p, float own) const {
        for (const Segment& s : segments) {
            const Vector2 ab = s.b - s.a, ap = p - s.a;
            const float len2 = ab.x * ab.x + ab.y * ab.y;
            // Clamping t keeps the nearest point between the ends; a circle has no length to
            // divide by, so it takes t = 0.
            const float t = len2 > 1e-6f ? std::clamp((ap.x * ab.x + ap.y * ab.y) / len2, 0.f, 1.f) : 0.f;
            const Vector2 d = p - (s.a + ab * t);
            if (d.magnitude() < s.radius + own) return true;
        }
        return false;
    }
};

// Gathers the strips once, before anything is scattered. A new kind of scripted spot must be added
// here too, or trees may grow on it or between it and the player.
KeepClear ClearanceOf(const LevelSpec& L) {
    KeepClear k;
    const Vector2 me = L.playerPosition;
    k.Circle(me, 5);
    for (const auto& e : L.enemies) {
        k.Circle(e.position, 3);
        k.Line(me, e.position, 2.2f);
        Vector2 last = e.position;
        for (Vector2 p : e.patrol) {
            // Patrol legs are chained from the enemy's starting point, and each waypoint also gets
            // its own line from the player, so a walking enemy stays in view at its stops.
            k.Line(last, p, 2.5f);
            k.Line(me, p, 1.8f);
            last = p;
        }
    }
    for (const auto& d : L.drones)
        for (const Vector3& p : d.path) k.Line(me, {p.x, p.z}, 1.5f);
    // A spot gets two metres beyond its own radius and a clear lane from the player.
    auto spot = [&](Vector2 p, float r) {
        k.Circle(p, r + 2);
        k.Line(me, p, 2.5f);
    };
    if (L.destination) spot(L.destination->position, L.destination->radius);
    if (L.actionZone) spot(L.actionZone->position, L.actionZone->radius);
    if (L.encounter) spot(L.encounter->position, L.encounter->radius);
    if (L.log) spot(L.log->position, L.log->size * 0.6f);
    if (L.net) spot(L.net->position, L.net->size * 0.6f);
    if (L.gate) spot(L.gate->position, L.gate->width);
    for (const auto& p : L.props) k.Circle(p.position, 2.5f * p.scale);
    // Nothing grows in the water or on its edge.
    for (const auto& w : L.terrain.water)
        for (size_t i = 0; i < w.path.size(); ++i) k.Line(w.path[i], w.path[std::min(i + 1, w.path.size() - 1)], w.width / 2 + 1.5f);
    return k;
}

// Meshes are made on the first request for a kind and shared by every level after that. The
// returned reference stays good while other kinds are added, because map entries do not move; the
// scenery code holds on to such references. An unknown kind gives an empty list.
const std::vector<std::shared_ptr<const Mesh>>& Variants(const char* kind) {
    static std::map<std::string, std::vector<std::shared_ptr<const Mesh>>> cache;
    auto& v = cache[kind];
    if (!v.empty()) return v;
    const std::string k = kind;
    if (k == "pine")
        for (uint32_t i = 0; i < 4; ++i) v.push_back(Shapes::Share(Shapes::PineTree(6 + 1.2f * static_cast<float>(i), i + 1)));
    else if (k == "broadleaf")
        for (uint32_t i = 0; i < 3; ++i) v.push_back(Shapes::Share(Shapes::RoundTree(5 + static_cast<float>(i), i + 7)));
    else if (k == "rock")
        for (uint32_t i = 0; i < 4; ++i) v.push_back(Shapes::Share(Shapes::Rock(1, i + 3)));
    else if (k == "bush")
        for (uint32_t i = 0; i < 3; ++i) {
            Shapes::MeshBuilder b("bush");
            const Color leaf = i == 2 ? Color{0.36f, 0.50f, 0.20f} : Color{0.22f, 0.45f, 0.20f};
            b.Add(Shapes::Sphere(0.7f, 7, 5, leaf, NormalMode::Flat), {0, 0.45f, 0}, {}, {1.2f, 0.8f, 1.1f});
            b.Add(Shapes::Sphere(0.5f, 6, 4, leaf, NormalMode::Flat), {0.55f, 0.35f, 0.2f + 0.1f * static_cast<float>(i)});
            b.Add(Shapes::Sphere(0.45f, 6, 4, leaf, NormalMode::Flat), {-0.5f, 0.3f, -0.25f});
            v.push_back(Shapes::Share(b.Build()));
        }
    return v;
}

void BuildTerrain(const LevelSpec& L, const LevelGround& ground, GameObject* env) {
    const float size = L.terrain.size;
    const int cells = ground.cells();
    Shapes::TerrainOptions t;
    t.size = {size, size};
    t.resolution = cells;
    const float half = size / 2, step = size / static_cast<float>(cells);
    // The ground is held by reference, so these options must not outlive it.
    t.height = [&ground, half, step, cells](float x, float z) {
        // The mesh's vertices lie on the grid: take its samples, the collider's heights.
        const int i = std::clamp(static_cast<int>(std::lround((x + half) / step)), 0, cells);
        const int k = std::clamp(static_cast<int>(std::lround((z + half) / step)), 0, cells);
        // The nearest grid point counts as a hit within a millimetre on both axes. Any other point
        // gets the exact height instead of a neighbour's sample.
        if (std::abs(static_cast<float>(i) * step - half - x) < 1e-3f && std::abs(static_cast<float>(k) * step - half - z) < 1e-3f)
            return ground.Sample(i, k);
        return ground.Height(x, z);
    };
    const std::string palette = L.terrain.ground;
    t.color = [palette](float x, float z, float h, float slope) { return GroundColor(palette, x, z, h, slope); };
    // In square pieces, so what is out of sight is not drawn; far pieces come from the same ground
    // at half the resolution.
    t.chunkCells = kGroundChunkCells;
    GameObject* terrain = Place("Terrain", env, {}, 0);
    terrain->layer = fps::layers::Ground;
    // The ground receives shadows; its gentle hills need cast none.
    MeshRenderer* drawn = AddMesh(terrain, Shapes::Share(Shapes::Terrain(t)), false);
    if (Mesh far = Shapes::DistantTerrain(t); !far.indices.empty()) {
        drawn->distantMesh = Shapes::Share(std::move(far));
        drawn->distantFrom = kDistantGround;
    }
    terrain->AddComponent<fps::Surface>()->kind = "Dirt";

    GameObject* shape = GameObject::Create("Ground Shape", terrain);
    shape->layer = fps::layers::Ground;
    // The samples start at a corner, while the level's coordinates have their origin in the
    // middle, hence the shift by half the size.
    shape->transform().localPosition = {-size / 2, 0, -size / 2};
    auto* field = shape->AddComponent<HeightFieldCollider>();
    // There is one more sample than cells along each side: 80 cells need 81 samples, 6561 heights
    // in all.
    field->samplesX = field->samplesZ = cells + 1;
    field->size = {size, 0, size};
    field->heights.resize(static_cast<size_t>((cells + 1) * (cells + 1)));
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x) field->heights[static_cast<size_t>(z * (cells + 1) + x)] = ground.Sample(x, z);
    // Comes last, when the counts, the size and the heights are all in place.
    field->Refresh();
}

// Trees, rocks and bushes draw from one dice in turn. An added, dropped or reordered draw moves
// everything placed after it, in every level.
void BuildScenery(const LevelSpec& L, const LevelGround& ground, GameObject* env) {
    const KeepClear clear = ClearanceOf(L);
    // Seeds are mixed so that neighbouring seeds grow unlike forests.
    Scatter dice(L.scenery.seed * 2654435761u + 12345u);
    // Stops short of the border: on a 200 m map scenery reaches 94 m from the middle along each
    // axis, not 100.
    const float half = L.terrain.size * 0.47f;
    // Inside the play area trees stand only at its rim; beyond it the forest is dense.
    const float rim = L.terrain.clearing * 0.85f;
    // Draws points until one is far enough from the map's middle and clear of the strips. After 40
    // misses it gives up and the caller skips that item, so the counts in the level file are upper
    // limits.
    auto spot = [&](float own, float minRadius, Vector2& out) {
        for (int tries = 0; tries < 40; ++tries) {
            const Vector2 p{dice.Range(-half, half), dice.Range(-half, half)};
            if (p.magnitude() < minRadius || clear.Blocks(p, own)) continue;
            out = p;
            return true;
        }
        return false;
    };

    // The quality preset thins what only decorates: bushes, and the forest beyond the play area.
    // Thinned rather than grown anew: the dice run as at full density, so what stays stands where
    // it always stands and the play area is the same on every preset.
    const float density = std::clamp(Quality::current().sceneryDensity, 0.f, 1.f);
    // Steps of 0.618 spread the indices evenly over 0..1, so the gaps are spread out too. At
    // density 0.5, items 0, 2, 4 and 5 stay (0, 0.24, 0.47, 0.09), while 1 and 3 go (0.62, 0.85).
    auto kept = [density](int i) { return density >= 1 || std::fmod(static_cast<float>(i) * 0.618034f, 1.f) < density; };
    // With a clearing of 40 m, trees start at 34 m from the middle and are thinned only past 60 m.
    const float farForest = L.terrain.clearing * 1.5f;

    GameObject* trees = GameObject::Create("Trees", env);
    auto grow = [&](const char* kind, int count, float trunk) {
        const auto& meshes = Variants(kind);
        for (int i = 0; i < count; ++i) {
            Vector2 p;
            if (!spot(1.5f, rim, p)) continue;
            const size_t variant = dice.Pick(meshes.size());
            const float scale = dice.Range(0.8f, 1.35f);
            if (p.magnitude() > farForest && !kept(i)) {
                (void)dice.Range(0, 360);  // the turn it would have had
                continue;
            }
            GameObject* tree = Place(kind, trees, ground.On(p, -0.15f), dice.Range(0, 360), scale);
            AddMesh(tree, meshes[variant]);
            tree->AddComponent<fps::Surface>()->kind = "Wood";
            auto* c = tree->AddComponent<CapsuleCollider>();
            c->radius = trunk;
            // Centred 2 up with a height of 4, the capsule runs from the tree's foot upwards, the
            // same for each variant before the tree's scale applies.
            c->height = 4;
            c->center = {0, 2, 0};
        }
    };
    grow("pine", L.scenery.pines, 0.28f);
    grow("broadleaf", L.scenery.broadleaf, 0.32f);

    GameObject* rocks = GameObject::Create("Rocks", env);
    const auto& rockMeshes = Variants("rock");
    for (int i = 0; i < L.scenery.rocks; ++i) {
        Vector2 p;
        // The size is drawn before the place because the room a rock needs depends on it: 1.32 m
        // at scale 2.2.
        const float scale = dice.Range(0.5f, 2.2f);
        if (!spot(scale * 0.6f, rim * 0.5f, p)) continue;
        GameObject* rock = Place("Rock", rocks, ground.On(p, -0.1f * scale), dice.Range(0, 360), scale);
        AddMesh(rock, rockMeshes[dice.Pick(rockMeshes.size())]);
        rock->AddComponent<fps::Surface>()->kind = "Stone";
        auto* c = rock->AddComponent<SphereCollider>();
        c->radius = 0.45f;
        c->center = {0, 0.3f, 0};
    }

    // Bushes are soft: arrows pass through them.
    GameObject* bushes = GameObject::Create("Bushes", env);
    const auto& bushMeshes = Variants("bush");
    for (int i = 0; i < L.scenery.bushes; ++i) {
        Vector2 p;
        if (!spot(0.8f, rim * 0.6f, p)) continue;
        if (!kept(i)) {
            // The turn, size and look it would have had.
            (void)dice.Range(0, 360);
            (void)dice.Range(0.7f, 1.4f);
            (void)dice.Pick(bushMeshes.size());
            continue;
        }
        GameObject* bush = Place("Bush", bushes, ground.On(p, -0.05f), dice.Range(0, 360), dice.Range(0.7f, 1.4f));
        AddMesh(bush, bushMeshes[dice.Pick(bushMeshes.size())]);
    }
}

}  // namespace

// Cells are about 2.5 m wide, but their number stays within 32 to 96: a 200 m map gets 80 cells, a
// 400 m map is held at 96 cells of about 4.2 m. The step is derived from the cell count, so cells_
// must be declared before step_ in the class.
LevelGround::LevelGround(const content::TerrainSpec& spec)
    : spec_(spec),
      hills_(Shapes::RollingHills(spec.hills, spec.wavelength, spec.seed)),
      bumps_(Shapes::RollingHills(0.35f + spec.hills * 0.05f, 7, spec.seed + 17)),
      cells_(std::clamp(static_cast<int>(spec.size / 2.5f), 32, 96)),
      step_(spec.size / static_cast<float>(cells_)) {
    // Each sheet lies at the lowest ground it covers, a little under it: water never stands
    // above its banks.
    for (const content::WaterSpec& w : spec.water) {
        // The huge level means that no ground has been found under the sheet yet. The path needs
        // at least one point, as its first is read unchecked.
        Water sheet{w, 1e9f};
        Vector2 lo = w.path.front(), hi = w.path.front();
        for (Vector2 p : w.path) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
        const float r = w.width / 2, step = 1.5f;
        // Walks the sheet's bounding box in 1.5 m steps and keeps the lowest point within the
        // outline. It reads the bare hills, not the finished height, so one sheet's level does not
        // depend on the sheets before it.
        for (float x = lo.x - r; x <= hi.x + r; x += step)
            for (float z = lo.y - r; z <= hi.y + r; z += step)
                if (sheet.Outside({x, z}) <= 0) sheet.level = std::min(sheet.level, Hills(x, z));
        // A narrow sheet can slip between the steps; it then takes the height at its first path
        // point.
        if (sheet.level > 1e8f) sheet.level = Hills(w.path.front().x, w.path.front().y);
        sheet.level -= 0.1f;
        water_.push_back(std::move(sheet));
    }
}

// Signed distance to the outline: negative within the sheet, zero on its edge. One metre from the
// middle line of a 6 m wide stream gives -2. The last point is paired with itself, so a path of a
// single point makes a round pond.
float LevelGround::Water::Outside(Vector2 p) const {
    float nearest = 1e9f;
    for (size_t i = 0; i < spec.path.size(); ++i) {
        const Vector2 a = spec.path[i], b = spec.path[std::min(i + 1, spec.path.size() - 1)];
        const Vector2 ab = b - a, ap = p - a;
        const float len2 = ab.x * ab.x + ab.y * ab.y;
        const float t = len2 > 1e-6f ? std::clamp((ap.x * ab.x + ap.y * ab.y) / len2, 0.f, 1.f) : 0.f;
        nearest = std::min(nearest, (p - (a + ab * t)).magnitude());
    }
    return nearest - spec.width / 2;
}

// Ice does not count. Where sheets overlap, the first in the level's list wins. The pointer leads
// into this ground's own list and must not be kept longer than the ground; a positive margin takes
// in the shore as well.
const LevelGround::Water* LevelGround::WaterAt(Vector2 p, float margin) const {
    for (const Water& w : water_)
        if (w.spec.kind == "water" && w.Outside(p) <= margin) return &w;
    return nullptr;
}

// The first call fills the whole grid and later calls only look it up, so it must not happen
// before every water sheet is known. Both indices must lie in 0..cells_; they are not checked.
float LevelGround::Sample(int i, int k) const {
    if (heights_.empty()) {
        heights_.resize(static_cast<size_t>((cells_ + 1) * (cells_ + 1)));
        const float half = spec_.size / 2;
        for (int b = 0; b <= cells_; ++b)
            for (int a = 0; a <= cells_; ++a)
                heights_[static_cast<size_t>(b * (cells_ + 1) + a)] =
                    Height(static_cast<float>(a) * step_ - half, static_cast<float>(b) * step_ - half);
    }
    return heights_[static_cast<size_t>(k * (cells_ + 1) + i)];
}

// Blends the four grid samples around the point, whereas Height works from the formulas and can
// differ between grid points. Points off the map take the height at its edge.
float LevelGround::Surface(float x, float z) const {
    const float half = spec_.size / 2;
    const float fx = std::clamp((x + half) / step_, 0.f, static_cast<float>(cells_)), fz = std::clamp((z + half) / step_, 0.f, static_cast<float>(cells_));
    // The last cell is used at the far border, so that i + 1 still exists: with 80 cells, fx = 80
    // gives i = 79 and u = 1.
    const int i = std::min(static_cast<int>(fx), cells_ - 1), k = std::min(static_cast<int>(fz), cells_ - 1);
    const float u = fx - static_cast<float>(i), v = fz - static_cast<float>(k);
    const float a = Mathf::Lerp(Sample(i, k), Sample(i + 1, k), u), b = Mathf::Lerp(Sample(i, k + 1), Sample(i + 1, k + 1), u);
    return Mathf::Lerp(a, b, v);
}

// Starts from the bare hills and lets each sheet in turn press the ground down, never up. Bed and
// bank both meet the outline 0.15 m below the surface, so there is no step between them. A sheet
// at level 2 with depth 1.2 has its edge at 1.85 and its deepest bed at 0.8, reached 4 m in or at
// the middle line if that is nearer.
float LevelGround::Height(float x, float z) const {
    float h = Hills(x, z);
    for (const Water& w : water_) {
        const float beyond = w.Outside({x, z});
        const float edge = w.level - 0.15f;
        if (beyond <= 0) {
            // A bed that deepens away from the edge.
            h = std::min(h, edge - (w.spec.depth - 0.15f) * SmoothStep(0, std::min(w.spec.width / 2, 4.f), -beyond));
        } else {
            // A bank: the higher the ground around, the wider it takes to climb.
            const float bank = 2 + 1.5f * std::max(0.f, h - w.level);
            // Ground 2 m above the water climbs over a 5 m bank; farther out it is left as it was.
            if (beyond < bank) h = std::min(h, Mathf::Lerp(edge, h, SmoothStep(0, bank, beyond)));
        }
    }
    return h;
}

// The ground before any water is cut into it. With a clearing of 40 m the hills have 18% of their
// height up to 28 m from the middle and all of it from 72 m on.
float LevelGround::Hills(float x, float z) const {
    const float r = std::sqrt(x * x + z * z);
    const float c = spec_.clearing;
    // Gentle inside the play area, full hills beyond it, a ridge along the map's edge.
    const float open = 0.18f + 0.82f * SmoothStep(c * 0.7f, c * 1.8f, r);
    // The larger of the two axis distances makes the ridge follow the square map's sides. On a 200
    // m map it rises from 64 m to the border at 100 m.
    const float edge = SmoothStep(spec_.size * 0.32f, spec_.size * 0.5f, std::max(std::abs(x), std::abs(z)));
    return (hills_(x, z) + spec_.hills) * open + bumps_(x, z) * (0.3f + 0.7f * open) + edge * (6 + spec_.hills * 2);
}

// One material for all levels and figures: changing it through any renderer changes it everywhere.
std::shared_ptr<Material> FigureMaterial() {
    static const auto material = [] {
        auto m = std::make_shared<Material>();
        m->name = "level figures";
        return m;
    }();
    return material;
}

namespace {

// Every step reads the same ground. Props can come last because the scenery step already keeps
// clear of their positions, taken from the level's settings.
void Grow(const LevelSpec& L, const LevelGround& ground, GameObject* env) {
    BuildTerrain(L, ground, env);
    BuildWater(ground, env);
    BuildScenery(L, ground, env);
    BuildSky(L, env);
    GameObject* props = GameObject::Create("Props", env);
    const bool night = L.weather == Weather::Night;
    for (const auto& p : L.props) {
        GameObject* g = Place(p.kind.c_str(), props, ground.On(p.position), p.heading, p.scale);
        BuildProp(g, p.kind, night);
    }
}

}  // namespace

// The world grows when the level is first shown: levels never played cost nothing.
void BuildWorld(const LevelSpec& L, GameObject* env) {
    // The level's settings are copied into the callback, so the caller's may be gone when it runs.
    // The ground lives only for the duration of the Grow call; nothing built there may keep a
    // reference to it.
    env->AddComponent<fps::BuildOnWake>()->build = [L](GameObject& g) { Grow(L, LevelGround(L.terrain), &g); };
}

}  // namespace quiver::level_scene
