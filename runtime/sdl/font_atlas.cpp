// stb_truetype's implementation lives here, static to this file, so no other library's copy of stb
// can clash with it.
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

#include "runtime/sdl/font_atlas.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include "platform/engine/app.h"

namespace engine::ui {

namespace {

bool Readable(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return f.good();
}

// The user's own folders come first, so a font installed there wins over the system copy. An unset
// or empty variable adds nothing. Only these exact folders are searched, without descending into
// subfolders.
std::vector<std::string> FontDirs() {
    std::vector<std::string> dirs;
    if (const char* home = std::getenv("XDG_DATA_HOME"); home && *home) dirs.push_back(std::string(home) + "/fonts");
    if (const char* home = std::getenv("HOME"); home && *home) dirs.push_back(std::string(home) + "/.local/share/fonts");
    for (const char* d : {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/TTF", "/usr/share/fonts/dejavu",
                          "/usr/local/share/fonts", "/usr/share/fonts/truetype/liberation", "/usr/share/fonts/truetype/freefont"})
        dirs.emplace_back(d);
    return dirs;
}

}  // namespace

// Tries the environment's choice, then a fixed list of families, and returns at the first readable
// regular face. When nothing is found, `regular` stays empty and `looked` tells the caller what to
// report.
FontFiles FindSystemFonts() {
    FontFiles f;
    // An explicit choice wins (a machine without DejaVu).
    if (const char* own = std::getenv("QUIVER_FONT"); own && *own) {
        // Recorded before the check, so an unreadable choice can still be named. There is no
        // fallback to the search below: `regular` just stays empty.
        f.looked = own;
        if (Readable(own)) f.regular = own;
        const char* bold = std::getenv("QUIVER_FONT_BOLD");
        if (bold && *bold && Readable(bold)) f.bold = bold;
        return f;
    }
    const std::pair<const char*, const char*> faces[] = {{"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"},
                                                         {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf"},
                                                         {"FreeSans.ttf", "FreeSansBold.ttf"}};
    // The family is the outer loop, so the first family in any folder beats the second family in
    // the first folder.
    for (const auto& [regular, bold] : faces)
        for (const std::string& dir : FontDirs()) {
            // The limit is tested before appending, so the text can pass 400 characters by one
            // path. Only the list stops growing; the search goes on.
            if (f.looked.size() < 400) f.looked += (f.looked.empty() ? "" : ", ") + dir + "/" + regular;
            if (!Readable(dir + "/" + regular)) continue;
            f.regular = dir + "/" + regular;
            // The bold face is taken only from the folder that held the regular one. Left empty,
            // it makes Load draw bold text with the regular face.
            if (Readable(dir + "/" + bold)) f.bold = dir + "/" + bold;
            return f;
        }
    return f;
}

// One opened font with its metrics, already scaled to the bake size, and the glyphs baked from it
// so far. It owns the file mapping and unmaps it on destruction.
struct FontAtlas::Face {
    // The font file mapped, not read: only the tables and glyphs the game draws become resident,
    // and those pages are the file's own (no private copy of the whole font).
    const unsigned char* data = nullptr;
    size_t size = 0;
    // Keeps pointing into `data`, so the mapping must live as long as this is used.
    stbtt_fontinfo info{};
    float scale = 1;
    float ascent = 0, descent = 0, gap = 0;
    std::unordered_map<uint32_t, Glyph> glyphs;

    Face() = default;
    // A copy would unmap the same pages a second time.
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;
    ~Face() {
        if (data) munmap(const_cast<unsigned char*>(data), size);
    }

    bool Open(const std::string& path, std::string& error) {
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st {};
        // An empty file is refused here, because mmap fails on a length of zero.
        if (fd < 0 || fstat(fd, &st) != 0 || st.st_size <= 0) {
            if (fd >= 0) close(fd);
            error = "cannot read font " + path;
            return false;
        }
        void* mapped = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        // The mapping stays valid after its descriptor is closed.
        close(fd);
        if (mapped == MAP_FAILED) {
            error = "cannot read font " + path;
            return false;
        }
        // Stored before the font is checked, so that the destructor unmaps the file if the checks
        // below fail.
        data = static_cast<const unsigned char*>(mapped);
        size = static_cast<size_t>(st.st_size);
        // Index 0 takes the first font of a collection file; a negative offset means the data is
        // no font.
        const int offset = stbtt_GetFontOffsetForIndex(data, 0);
        if (offset < 0 || !stbtt_InitFont(&info, data, offset)) {
            error = "not a usable TrueType font: " + path;
            return false;
        }
        // The font size is the em size, as UI font sizes usually are.
        scale = stbtt_ScaleForMappingEmToPixels(&info, FontAtlas::kBakeSize);
        int a = 0, d = 0, g = 0;
        stbtt_GetFontVMetrics(&info, &a, &d, &g);
        ascent = static_cast<float>(a) * scale;
        descent = static_cast<float>(d) * scale;
        gap = static_cast<float>(g) * scale;
        return true;
    }
};

FontAtlas::FontAtlas() : pixels_(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0) {}
FontAtlas::~FontAtlas() = default;

// The new regular face is opened aside and moved in only on success, so a failed call leaves the
// faces as they were. A bold face that cannot be opened is not an error: its message is dropped
// and `bold_` stays null.
bool FontAtlas::Load(const std::string& regularPath, const std::string& boldPath, std::string& error) {
    auto regular = std::make_unique<Face>();
    if (!regular->Open(regularPath, error)) return false;
    regular_ = std::move(regular);
    bold_.reset();
    if (!boldPath.empty()) {
        auto bold = std::make_unique<Face>();
        std::string ignored;
        if (bold->Open(boldPath, ignored)) bold_ = std::move(bold);
    }
    return true;
}

// The regular face is dereferenced without a check, so Load must have succeeded before the metrics
// or Get are used.
float FontAtlas::ascent(bool bold) const { return (bold && bold_ ? *bold_ : *regular_).ascent; }
float FontAtlas::descent(bool bold) const { return (bold && bold_ ? *bold_ : *regular_).descent; }
float FontAtlas::lineHeight(bool bold) const {
    const Face& f = bold && bold_ ? *bold_ : *regular_;
    // The descent is negative, so subtracting it adds its size: ascent 45, descent -11 and gap 0
    // give 56.
    return f.ascent - f.descent + f.gap;
}

// Looks the glyph up in the face's cache and bakes it on a miss. Failures are cached too, so a
// missing or undrawable character is tried once. The reference survives later calls, since an
// unordered_map does not move its elements when it grows.
const Glyph& FontAtlas::Get(bool bold, uint32_t codepoint) {
    Face& face = bold && bold_ ? *bold_ : *regular_;
    auto it = face.glyphs.find(codepoint);
    if (it != face.glyphs.end()) return it->second;
    Glyph g;
    // Bake also returns false for spaces and control characters, which must keep their own
    // advance, hence the test above 32. Excluding 0xFFFD ends the recursion when the font lacks
    // the replacement mark as well.
    if (!Bake(face, codepoint, g) && codepoint != 0xFFFD && codepoint > 32 && !stbtt_FindGlyphIndex(&face.info, static_cast<int>(codepoint))) {
        // A character the font lacks shows as the replacement mark, as wide as it.
        g = Get(bold, 0xFFFD);
    }
    return face.glyphs.emplace(codepoint, g).first->second;
}

// Renders one glyph and places it on the current shelf, a row of glyphs filled from left to right.
// False means there is no glyph to draw for this code point; true can still leave `out` invisible,
// for an empty outline or a full atlas.
bool FontAtlas::Bake(Face& face, uint32_t codepoint, Glyph& out) {
    const int cp = static_cast<int>(codepoint);
    int advance = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&face.info, cp, &advance, &lsb);
    // Set before any return, so invisible glyphs still move the pen.
    out.advance = static_cast<float>(advance) * face.scale;
    if (codepoint <= 32 || !stbtt_FindGlyphIndex(&face.info, cp)) return false;
    constexpr int kPadding = 6;
    constexpr unsigned char kEdge = 128;
    // The distance falls by 128 / 6, about 21.3, per pixel, so it goes from 128 on the edge to 0
    // exactly at the outer rim of the padding.
    constexpr float kDistScale = 128.f / kPadding;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* sdf = stbtt_GetCodepointSDF(&face.info, face.scale, cp, kPadding, kEdge, kDistScale, &w, &h, &xoff, &yoff);
    if (!sdf) return true;  // an empty glyph (it still advances)
    // Starts a new shelf below the tallest glyph of this one, with a spare texel between
    // neighbours so that linear filtering does not mix them. At shelfX_ 1000 a glyph 30 wide needs
    // 1031 > 1024 and wraps; from shelfY_ 1 with height 40 the next shelf is at 42.
    if (shelfX_ + w + 1 > kAtlasSize) {
        shelfX_ = 1;
        shelfY_ += shelfHeight_ + 1;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h + 1 > kAtlasSize) {
        // `full_` only limits the warning to one.
        if (!full_) Debug::LogWarning("text: the glyph atlas is full; further characters are not drawn");
        full_ = true;
        stbtt_FreeSDF(sdf, nullptr);
        return true;
    }
    for (int y = 0; y < h; ++y)
        std::copy_n(sdf + static_cast<size_t>(y) * static_cast<size_t>(w), w,
                    pixels_.begin() + static_cast<std::ptrdiff_t>((shelfY_ + y) * kAtlasSize + shelfX_));
    stbtt_FreeSDF(sdf, nullptr);
    const float inv = 1.f / static_cast<float>(kAtlasSize);
    out.x0 = static_cast<float>(xoff);
    out.x1 = static_cast<float>(xoff + w);
    // stb measures y downwards from the baseline to the bitmap's top, so the signs flip here: yoff
    // -35 with h 47 gives y1 = 35 and y0 = -12.
    out.y0 = static_cast<float>(-(yoff + h));
    out.y1 = static_cast<float>(-yoff);
    out.u0 = static_cast<float>(shelfX_) * inv;
    out.u1 = static_cast<float>(shelfX_ + w) * inv;
    out.v0 = static_cast<float>(shelfY_) * inv;
    out.v1 = static_cast<float>(shelfY_ + h) * inv;
    out.visible = true;
    shelfX_ += w + 1;
    shelfHeight_ = std::max(shelfHeight_, h);
    dirty_ = true;
    return true;
}

// Decodes one sequence at a time and replaces the previous contents of `out`.
void DecodeUtf8(std::string_view s, std::vector<uint32_t>& out) {
    out.clear();
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The number of continuation bytes, from the lead byte's top bits; a stray continuation
        // byte gives -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // A sequence cut off by the end of the text counts as invalid. For ASCII the limit is
        // raised by one, so the last byte passes.
        if (extra < 0 || i + static_cast<size_t>(extra) >= s.size() + (extra == 0 ? 1 : 0)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits: for C3 A9, C3 & 1F is 3, and 3 << 6 | 29
        // gives E9.
        uint32_t cp = extra == 0 ? c : c & (0x3Fu >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = cp << 6 | (cc & 0x3Fu);
        }
        out.push_back(ok ? cp : 0xFFFD);
        // After a bad sequence only its lead byte is skipped, so C3 followed by "A" yields U+FFFD
        // and then "A".
        i += ok ? static_cast<size_t>(extra) + 1 : 1;
    }
}

// Decodes the text, breaks it into lines, then places each line and emits its quads. `out` is
// appended to, not cleared. y runs upwards, with rect.y as the lower edge.
void TextLayout::Layout(FontAtlas& font, std::string_view text, const Rect& rect, const TextStyle& style,
                        std::vector<GlyphQuad>& out) {
    DecodeUtf8(text, codepoints_);
    lines_.clear();
    // From bake pixels to screen pixels: a 24 pixel size gives 0.5.
    const float k = style.pixelSize / FontAtlas::kBakeSize;
    auto advance = [&](uint32_t cp) { return font.Get(style.bold, cp).advance * k; };

    // Break into lines: at "\n", and at the last space before the width runs out.
    size_t begin = 0, lastSpace = SIZE_MAX;
    float width = 0;
    for (size_t i = 0; i < codepoints_.size(); ++i) {
        const uint32_t cp = codepoints_[i];
        if (cp == '\n') {
            lines_.push_back({begin, i, width});
            begin = i + 1;
            width = 0;
            lastSpace = SIZE_MAX;
            continue;
        }
        if (cp == ' ') lastSpace = i;
        width += advance(cp);
        // Half a pixel of slack keeps rounding from breaking text that just fits. A word without a
        // space before it runs over the edge, and a space at the very start of a line makes no
        // break, which would leave an empty line.
        if (style.wrap && width > rect.width + 0.5f && lastSpace != SIZE_MAX && lastSpace > begin) {
            // `width` already includes the space and the part of the word after it, so the
            // finished line is measured again without them.
            float head = 0;
            for (size_t j = begin; j < lastSpace; ++j) head += advance(codepoints_[j]);
            lines_.push_back({begin, lastSpace, head});
            begin = lastSpace + 1;
            width = 0;
            // The word begun after the space moves to the new line, so its characters up to i are
            // counted there.
            for (size_t j = begin; j <= i; ++j) width += advance(codepoints_[j]);
            lastSpace = SIZE_MAX;
        }
    }
    // Added even when empty, so empty text still takes one line's height.
    lines_.push_back({begin, codepoints_.size(), width});

    const float lineHeight = font.lineHeight(style.bold) * k;
    const float total = lineHeight * static_cast<float>(lines_.size());
    const int a = static_cast<int>(style.alignment);
    // Relies on the enum counting row by row from the upper left: 5 gives row 1, column 2, the
    // middle right.
    const int row = a / 3, column = a % 3;  // row: 0 upper, 1 middle, 2 lower; column: left, centre, right
    float top = rect.y + rect.height;
    // Centres the block: y 100, height 60 and total 40 give a top of 150, so the text spans 110 to
    // 150.
    if (row == 1) top = rect.y + rect.height / 2 + total / 2;
    if (row == 2) top = rect.y + total;
    float widest = 0;
    for (size_t n = 0; n < lines_.size(); ++n) {
        const Line& line = lines_[n];
        widest = std::max(widest, line.width);
        float x = rect.x;
        if (column == 1) x = rect.x + (rect.width - line.width) / 2;
        if (column == 2) x = rect.x + rect.width - line.width;
        // Whole pixels keep the glyph edges steady.
        x = std::round(x);
        const float baseline = std::round(top - font.ascent(style.bold) * k - lineHeight * static_cast<float>(n));
        for (size_t i = line.begin; i < line.end; ++i) {
            const Glyph& g = font.Get(style.bold, codepoints_[i]);
            if (g.visible)
                out.push_back({{x + g.x0 * k, baseline + g.y0 * k, (g.x1 - g.x0) * k, (g.y1 - g.y0) * k}, g.u0, g.v0, g.u1, g.v1});
            x += g.advance * k;
        }
    }
    lastSize_ = {widest, total};
}

}  // namespace engine::ui
