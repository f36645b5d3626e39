// Text laid out from the system font: lines, alignment, wrapping and sizes.
#include <gtest/gtest.h>

#include <algorithm>

#include "runtime/sdl/font_atlas.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Strings are laid out with a real system font, and the tests judge the glyph quads and the
// measured size instead of exact pixels, since the font differs between machines. The fixture
// loads the font before each test and skips when there is none. The layout's last size describes
// the latest Lay call, so it must be read before the next one. UTF-8 decoding is tested apart,
// without a font.
class TextLayoutTest : public testing::Test {
protected:
    void SetUp() override {
        const FontFiles files = FindSystemFonts();
        if (files.regular.empty()) GTEST_SKIP() << "no system TrueType font (install fonts-dejavu-core)";
        std::string error;
        ASSERT_TRUE(font.Load(files.regular, files.bold, error)) << error;
    }

    std::vector<GlyphQuad> Lay(std::string_view text, Rect rect, TextAnchor anchor, float size = 32) {
        std::vector<GlyphQuad> out;
        layout.Layout(font, text, rect, {size, anchor, false, true}, out);
        return out;
    }
    // The bounds start inside out so that the first quad replaces all four. An empty list would
    // leave them that way and give a negative size.
    static Rect Extent(const std::vector<GlyphQuad>& q) {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const GlyphQuad& g : q) {
            x0 = std::min(x0, g.rect.x), y0 = std::min(y0, g.rect.y);
            x1 = std::max(x1, g.rect.x + g.rect.width), y1 = std::max(y1, g.rect.y + g.rect.height);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }

    FontAtlas font;
    TextLayout layout;
};

TEST_F(TextLayoutTest, AlignmentPlacesTheTextInItsRect) {
    const Rect box{100, 100, 600, 200};
    const Rect left = Extent(Lay("PLAY", box, TextAnchor::UpperLeft));
    const Rect centre = Extent(Lay("PLAY", box, TextAnchor::MiddleCenter));
    const Rect right = Extent(Lay("PLAY", box, TextAnchor::LowerRight));
    EXPECT_NEAR(left.x, 100, 6);
    // y grows upward: the box spans 100 to 300, so text at the top starts above 200 and text at
    // the bottom below 140.
    EXPECT_GT(left.y, 200);  // near the top
    EXPECT_NEAR(centre.x + centre.width / 2, 400, 4);
    EXPECT_NEAR(centre.y + centre.height / 2, 200, 8);
    EXPECT_NEAR(right.x + right.width, 700, 6);
    EXPECT_LT(right.y, 140);  // near the bottom
    EXPECT_EQ(Lay("PLAY", box, TextAnchor::MiddleCenter).size(), 4u);
}

TEST_F(TextLayoutTest, LineBreaksWrapAndSpacesDrawNothing) {
    const Rect box{0, 0, 2000, 400};
    Lay("ONE LINE", box, TextAnchor::UpperLeft);
    const Vector2 one = layout.lastSize();
    const auto lines = Lay("FIRST\nSECOND\nTHIRD", box, TextAnchor::UpperLeft);
    EXPECT_NEAR(layout.lastSize().y, one.y * 3, 0.01f);
    // 5 + 6 + 5 letters; the two line breaks add no quads.
    EXPECT_EQ(lines.size(), 16u);  // the letters only
    // A narrow rect breaks at spaces.
    Lay("YOU RAN OUT OF TIME!", {0, 0, 160, 400}, TextAnchor::UpperLeft);
    // At least three lines are needed at this width, but the exact number depends on the font.
    EXPECT_GE(layout.lastSize().y, one.y * 3 - 0.01f);
    EXPECT_LE(layout.lastSize().x, 161);
    // Twice the size, twice as wide.
    Lay("ARROWS", box, TextAnchor::UpperLeft, 20);
    const float small = layout.lastSize().x;
    Lay("ARROWS", box, TextAnchor::UpperLeft, 40);
    EXPECT_NEAR(layout.lastSize().x, small * 2, 0.5f);
}

TEST(Utf8, DecodesAndReplacesBadBytes) {
    std::vector<uint32_t> cp;
    // Sequences of one, two, three and four bytes, in that order.
    DecodeUtf8("A\xC3\xA9\xE2\x80\xA2\xF0\x9F\x8F\xB9", cp);
    EXPECT_EQ(cp, (std::vector<uint32_t>{'A', 0xE9, 0x2022, 0x1F3F9}));
    // cp still holds the four code points from above, so decoding must replace its contents. 0xFF
    // can't start a sequence and the final 0xC3 lacks its second byte; each becomes one U+FFFD,
    // and the y between them survives.
    DecodeUtf8("x\xFFy\xC3", cp);
    EXPECT_EQ(cp, (std::vector<uint32_t>{'x', 0xFFFD, 'y', 0xFFFD}));
}

}  // namespace
