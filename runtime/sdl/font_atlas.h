#pragma once
// Text from a system TrueType font: glyphs are rendered on first use as signed distance fields
// (stb_truetype) into one atlas, so every size draws crisp from the same pixels; text layout
// (alignment, "\n" and word wrap) is plain CPU code.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/ui.h"

namespace engine::ui {

// The font files the game draws with: DejaVu Sans and its bold face on Debian. Empty paths when
// none is found; `looked` lists the places tried.
struct FontFiles {
    std::string regular, bold;
    std::string looked;
};
FontFiles FindSystemFonts();

struct Glyph {
    // Quad relative to the pen on the baseline, in pixels of the bake size (y up).
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float advance = 0;
    // Atlas texture coordinates (v = 0 at the atlas' top row).
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    bool visible = false;  // false for spaces and glyphs the font lacks
};

class FontAtlas {
public:
    static constexpr float kBakeSize = 48;  // pixel height glyphs are rendered at
    static constexpr int kAtlasSize = 1024;

    FontAtlas();
    ~FontAtlas();
    // Loads the regular face (and the bold one when given; otherwise bold text uses the regular).
    bool Load(const std::string& regularPath, const std::string& boldPath, std::string& error);

    const Glyph& Get(bool bold, uint32_t codepoint);
    // Vertical metrics in bake-size pixels.
    float ascent(bool bold) const;
    float descent(bool bold) const;  // negative
    float lineHeight(bool bold) const;

    // The atlas: one byte per texel (distance, 0.5 on the edge). `dirty` is set when glyphs were
    // added since the last ClearDirty (the renderer re-uploads then).
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    bool dirty() const { return dirty_; }
    void ClearDirty() { dirty_ = false; }

private:
    struct Face;
    bool Bake(Face& face, uint32_t codepoint, Glyph& out);
    std::unique_ptr<Face> regular_, bold_;
    std::vector<uint8_t> pixels_;
    int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
    bool dirty_ = false;
    bool full_ = false;
};

struct GlyphQuad {
    Rect rect;  // screen pixels
    float u0, v0, u1, v1;
};

struct TextStyle {
    float pixelSize = 32;  // the font size on screen
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
    bool wrap = true;  // break lines at spaces to fit the rect's width
};

// Lays `text` (UTF-8, "\n" breaks lines) out in `rect` and appends a quad per visible glyph.
// Reuses `scratch` between calls, so steady frames allocate nothing.
class TextLayout {
public:
    void Layout(FontAtlas& font, std::string_view text, const Rect& rect, const TextStyle& style, std::vector<GlyphQuad>& out);
    // The width and height the last layout took (screen pixels).
    Vector2 lastSize() const { return lastSize_; }

private:
    struct Line {
        size_t begin, end;  // into codepoints_
        float width;
    };
    std::vector<uint32_t> codepoints_;
    std::vector<Line> lines_;
    Vector2 lastSize_;
};

// UTF-8 to code points; invalid bytes become U+FFFD.
void DecodeUtf8(std::string_view text, std::vector<uint32_t>& out);

}  // namespace engine::ui
