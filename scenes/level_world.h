#pragma once
// The still world of one level: its terrain, trees, rocks, bushes and props, built from the level's
// data. Everything here is scenery the level's scripts never touch.
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine.h"
#include "scenes/level_content.h"

namespace quiver::level_scene {

// The level's ground: rolling hills that flatten towards the play area around the origin and rise
// towards the edge. The terrain's mesh and collider sample it on a grid (made on first use), and
// are flat between samples; a placement's height is the exact one, within centimetres of them on
// gentle ground (enemies stand on the sampled surface itself).
class LevelGround {
public:
    explicit LevelGround(const content::TerrainSpec& spec);
    float Height(float x, float z) const;
    engine::Vector3 On(engine::Vector2 p, float lift = 0) const { return {p.x, Height(p.x, p.y) + lift, p.y}; }
    // The height of the collider's surface: the grid samples, interpolated. Enemies stand on it:
    // on a steep slope the exact hills can lie a few decimetres under it, and a body placed there
    // would start inside the ground.
    float Surface(float x, float z) const;
    engine::Vector3 OnSurface(engine::Vector2 p, float lift = 0) const { return {p.x, Surface(p.x, p.y) + lift, p.y}; }
    const content::TerrainSpec& spec() const { return spec_; }
    int cells() const { return cells_; }
    // The sample at grid point (i, k), counted from the corner at -size/2 along x and z.
    float Sample(int i, int k) const;

    // A sheet of water or ice on the ground and the height of its surface.
    struct Water {
        content::WaterSpec spec;
        float level = 0;
        // How far a point lies beyond the sheet's edge (negative: on the sheet).
        float Outside(engine::Vector2 p) const;
    };
    const std::vector<Water>& water() const { return water_; }
    // The sheet of water (not ice) that a point stands in, or within `margin` metres of; null when dry.
    const Water* WaterAt(engine::Vector2 p, float margin = 0) const;

private:
    // The hills before any water dug its bed.
    float Hills(float x, float z) const;

    content::TerrainSpec spec_;
    std::vector<Water> water_;
    std::function<float(float, float)> hills_, bumps_;
    int cells_ = 0;
    float step_ = 1;
    mutable std::vector<float> heights_;
};

// One white lit material shared by every figure: their colours are in the meshes.
std::shared_ptr<engine::Material> FigureMaterial();

// Terrain, scenery and props under `env`, made when `env` is first shown: only the level being
// played grows its world.
void BuildWorld(const content::LevelSpec& level, engine::GameObject* env);

// The sky a level asks beyond plain day and night (dusk, fog, rain, snow), under `env`.
void BuildSky(const content::LevelSpec& level, engine::GameObject* env);

// The level's water and ice sheets, drawn and solid to arrows, under `env`.
void BuildWater(const LevelGround& ground, engine::GameObject* env);

// A prop's look and shape, standing on the origin and facing +z.
void BuildProp(engine::GameObject* g, const std::string& kind, bool night);

}  // namespace quiver::level_scene
