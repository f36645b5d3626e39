// Water and ice on a level's ground: the ground is dug out under them, arrows sink into water and
// stop on ice, bodies wade to the bed of water and stand on ice.
#include <gtest/gtest.h>

#include "platform/fpskit.h"
#include "scenes/level_world.h"
#include "tests/support/harness.h"

namespace {

using namespace engine;
using quiver::content::LevelSpec;
using quiver::content::TerrainSpec;
using quiver::level_scene::LevelGround;

// Checks water and ice on a small field, first as heights computed by LevelGround and then in a
// built world with an arrow and a walker. Field describes one strip running from (-12, 0) to (12,
// 2), 8 wide and 1 deep, and its kind is the one thing that differs between the two surfaces. Both
// tests build a LevelGround from the same description and take their expected heights from it, so
// building it twice must give the same ground.
TerrainSpec Field(const std::string& kind) {
    TerrainSpec t;
    t.size = 80;
    t.hills = 2;
    t.clearing = 40;
    t.ground = "meadow";
    t.water.push_back({kind, {{-12, 0}, {12, 2}}, 8, 1.0f});
    return t;
}

TEST(Water, DigsItsBedAndBankAndIsFoundWhereItLies) {
    const TerrainSpec wet = Field("water");
    TerrainSpec dry = wet;
    dry.water.clear();
    const LevelGround ground(wet), plain(dry);
    ASSERT_EQ(ground.water().size(), 1u);
    const float level = ground.water()[0].level;
    // The strip's middle line is z = 1 + x / 12, from 0 at x = -12 to 2 at x = 12. Steps of 3.5 to
    // either side stay inside its half width of 4.
    for (float x : {-12.f, -6.f, 0.f, 6.f, 12.f})
        for (float side : {-3.5f, 0.f, 3.5f}) EXPECT_GE(plain.Height(x, 1 + x / 12 + side), level) << "never above the ground it covers";
    EXPECT_LT(ground.Height(0, 1), level - 0.8f) << "dug to its depth in the middle";
    EXPECT_LT(ground.Height(-12, -3.9f), level) << "under water to its edge";
    EXPECT_FLOAT_EQ(ground.Height(0, 25), plain.Height(0, 25)) << "ground away from it is left alone";
    EXPECT_NE(ground.WaterAt({0, 1}), nullptr);
    // At x = 0 the middle is z = 1, so z = 5.5 lies about 4.5 away: outside the half width of 4
    // but inside 4 + 1. At z = 8 the distance is about 7, beyond both.
    EXPECT_NE(ground.WaterAt({0, 5.5f}, 1), nullptr) << "within the margin";
    EXPECT_EQ(ground.WaterAt({0, 8}, 1), nullptr);
    EXPECT_EQ(LevelGround(Field("ice")).WaterAt({0, 1}), nullptr) << "ice is ground to stand on";
}

TEST(Water, ArrowsSinkIntoWaterAndStopOnIceBodiesWadeOrStand) {
    const struct {
        const char* kind;
        const char* sheet;
        bool sinks;
    } cases[] = {{"water", "Water", true}, {"ice", "Ice", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const TerrainSpec terrain = Field(c.kind);
        testing_support::Harness h;
        // Captures by reference, which works because the terrain outlives the scene load a few
        // lines below.
        h.RegisterScene(0, "field", [&] {
            LevelSpec L;
            L.terrain = terrain;
            quiver::level_scene::BuildWorld(L, GameObject::Create("Environment"));
        });
        h.LoadScene(0);
        h.Step(2);
        const LevelGround ground(terrain);
        const float level = ground.water()[0].level;

        GameObject* a = Instantiate(fps::Arrow::DefaultTemplate(), {0, level + 3, -3}, Quaternion::identity());
        auto* arrow = a->GetComponent<fps::Arrow>();
        // Falls 3 at a speed of 12, so it meets the surface after about a quarter of a second near
        // z = 0, well inside the strip.
        arrow->Launch({0, -12, 12});
        auto* walker = GameObject::Create("Walker");
        // Starts 0.3 above the surface and close to the strip's middle, so it settles on whatever
        // carries it: the bed or the ice.
        walker->transform().localPosition = {2, level + 0.3f, 1};
        fps::BuildEnemy(*walker, 0);
        h.StepSeconds(2);

        ASSERT_TRUE(arrow->stuck());
        ASSERT_NE(arrow->stuckTo(), nullptr);
        EXPECT_EQ(arrow->stuckTo()->gameObject()->name, c.sheet);
        // Positive when the arrow lies below the surface. Its position is compared with the level
        // of the sheet, not with the bed.
        const float depth = level - a->transform().position().y;
        if (c.sinks)
            EXPECT_GT(depth, 0.45f) << "the water swallows the arrow";
        else
            EXPECT_LT(depth, 0.2f) << "only the tip goes into the ice";
        const float feet = walker->transform().position().y;
        if (c.sinks)
            EXPECT_NEAR(feet, ground.Surface(2, 1), 0.15f) << "wading on the bed";
        else
            EXPECT_NEAR(feet, level, 0.15f) << "standing on the ice";
    }
}

}  // namespace
