// Procedural UI images: every icon draws something inside clear margins; sprites are shared while
// held and freed once nothing holds them.
#include <gtest/gtest.h>

#include "platform/engine/icons.h"

using namespace engine;

namespace {

// Pixels are four bytes each, row by row, with alpha last. In a 64-wide texture, (32, 3) is at (3
// × 64 + 32) × 4 + 3 = 899. The caller keeps x and y inside the texture.
uint8_t Alpha(const Texture2D& t, int x, int y) { return t.pixels[(static_cast<size_t>(y) * t.width + x) * 4 + 3]; }

TEST(Icons, EveryIconDrawsAShapeWithClearCorners) {
    // Icon::Count ends the enum, so an icon added before it is covered without a change here.
    for (int i = 0; i < static_cast<int>(Icon::Count); ++i) {
        const auto icon = static_cast<Icon>(i);
        for (bool white : {false, true}) {
            const Texture2D t = Icons::Draw(icon, 64, white);
            ASSERT_EQ(t.width, 64);
            ASSERT_EQ(t.pixels.size(), 64u * 64u * 4u);
            size_t opaque = 0;
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x) opaque += Alpha(t, x, y) > 128;
            // Of 4096 pixels, more than 204 and fewer than 3686 must be mostly opaque, which rules
            // out both an empty image and a filled square.
            EXPECT_GT(opaque, 64u * 64u / 20) << Icons::Name(icon);  // the arrow is the thinnest
            EXPECT_LT(opaque, 64u * 64u * 9 / 10) << Icons::Name(icon);
            EXPECT_EQ(Alpha(t, 0, 63), 0) << Icons::Name(icon);
        }
    }
    // The white version is white where it is drawn.
    const Texture2D w = Icons::Draw(Icon::Coin, 64, true);
    const uint8_t* centre = &w.pixels[(32 * 64 + 32) * 4];
    // Equal channels mean no tint; the bound of 170 leaves room for shading.
    EXPECT_EQ(centre[0], centre[1]);
    EXPECT_EQ(centre[1], centre[2]);
    EXPECT_GT(centre[0], 170);
}

TEST(Icons, SpritesAreCachedAndPanelsKeepTheirAspect) {
    // Both temporaries live until the comparison is done, so the second call finds the first
    // sprite still held.
    EXPECT_EQ(Icons::Get(Icon::Star), Icons::Get(Icon::Star));
    EXPECT_NE(Icons::Get(Icon::Star), Icons::Get(Icon::Star, 64));
    const auto panel = Icons::Panel({400, 100});
    EXPECT_EQ(panel->texture->width, 400);
    EXPECT_EQ(panel->texture->height, 100);
    // The long side is capped at 512 and the other scaled with it: 1080 × 512 / 1920 = 288.
    const auto big = Icons::Panel({1920, 1080});
    EXPECT_EQ(big->texture->width, 512);
    EXPECT_EQ(big->texture->height, 288);
    // Rounded: the corner is clear, the middle filled.
    EXPECT_EQ(Alpha(*panel->texture, 0, 0), 0);
    EXPECT_EQ(Alpha(*panel->texture, 200, 50), 255);
    const auto ring = Icons::Ring(64, 0.25f);  // held: a sprite nothing holds is freed
    EXPECT_EQ(Alpha(*ring->texture, 32, 32), 0);   // the hole
    EXPECT_EQ(Alpha(*ring->texture, 32, 3), 255);  // the band
}

TEST(Icons, ASpriteNothingHoldsIsFreedAndDrawnAgainWhenAskedFor) {
    using Ask = std::shared_ptr<const Sprite> (*)();
    const Ask asks[] = {
        [] { return Icons::Get(Icon::Lock, 96); },
        [] { return Icons::Panel({333, 77}, {.fill = Color{0.2f, 0.4f, 0.6f, 1}}); },
        [] { return Icons::Disc(40); },
        [] { return Icons::Ring(40, 0.3f); },
    };
    for (Ask ask : asks) {
        auto held = ask();
        // A copy of the bytes, since the texture itself is freed before the comparison at the end.
        const std::vector<uint8_t> picture = held->texture->pixels;
        EXPECT_EQ(ask(), held) << held->name << ": shared while held";
        std::weak_ptr<const Sprite> sprite = held;
        std::weak_ptr<const Texture2D> texture = held->texture;
        // `held` is the last owner here; a reference kept by a cache would leave the weak pointers
        // alive.
        held.reset();
        EXPECT_TRUE(sprite.expired()) << "no cache keeps it";
        EXPECT_TRUE(texture.expired());
        const auto again = ask();
        EXPECT_EQ(again->texture->pixels, picture) << again->name << ": the same picture";
    }
}

}  // namespace
