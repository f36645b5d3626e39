// Draws the game's desktop icon at the usual sizes, from the same procedural icons the menus use:
// make_icons OUT_DIR writes OUT_DIR/<size>x<size>/quiver.png for 16 ... 512.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

#include "platform/engine/icons.h"
#include "runtime/core/icons_raster.h"

namespace {
using namespace engine;
namespace r = engine::icons_raster;

// Paints `top` over `base` (both RGBA, same size).
void Over(Texture2D& base, const Texture2D& top) {
    // Both buffers are walked with one index, so they must have the same size. Adding 0.5 rounds
    // to nearest: 200 at alpha 128 over 100 gives 150.2, stored as 150. Where the top's alpha is 0
    // the base is unchanged.
    for (size_t i = 0; i + 3 < base.pixels.size(); i += 4) {
        const float a = top.pixels[i + 3] / 255.f;
        for (int c = 0; c < 3; ++c)
            base.pixels[i + c] = static_cast<uint8_t>(top.pixels[i + c] * a + base.pixels[i + c] * (1 - a) + 0.5f);
        base.pixels[i + 3] = static_cast<uint8_t>(top.pixels[i + 3] + base.pixels[i + 3] * (1 - a) + 0.5f);
    }
}

// The shapes are given as fractions of the tile, so one design serves all sizes. Later calls paint
// over earlier ones, which is why the shadow comes first and the pale circle last.
Texture2D AppIcon(int size) {
    r::Raster tile(size);
    const auto square = r::RoundBox({0.5f, 0.5f}, {0.46f, 0.46f}, 0.16f);
    tile.Shadow(square, {0.f, 0.02f}, 0.3f);
    tile.Fill(square, {0.22f, 0.52f, 0.30f}, {0.08f, 0.24f, 0.14f});
    tile.Fill(r::Circle({0.5f, 0.5f}, 0.33f), {1.f, 0.93f, 0.62f, 0.22f}, {1.f, 0.85f, 0.4f, 0.1f});
    Texture2D icon = tile.ToTexture("quiver");
    // The drawn bow, a little smaller than the tile so the corners stay clear.
    const int inner = size * 3 / 4;
    // The bow is drawn afresh at its final size rather than scaled down. At 16 pixels it is 12
    // wide with a margin of 2; at 512 it is 384 with a margin of 64.
    const Texture2D bow = Icons::Draw(Icon::Bow, inner);
    Texture2D layer;
    layer.width = layer.height = size;
    // Starts fully transparent, so the margin around the bow lets the tile show through.
    layer.pixels.assign(static_cast<size_t>(size) * size * 4, 0);
    const int offset = (size - inner) / 2;
    for (int y = 0; y < inner; ++y)
        for (int x = 0; x < inner; ++x)
            for (int c = 0; c < 4; ++c)
                layer.pixels[(static_cast<size_t>(y + offset) * size + x + offset) * 4 + c] =
                    bow.pixels[(static_cast<size_t>(y) * inner + x) * 4 + c];
    Over(icon, layer);
    return icon;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icons OUT_DIR\n");
        return 2;
    }
    // These sizes all divide by 8, so the bow's three quarters and its margins come out in whole
    // pixels.
    for (int size : {16, 32, 48, 64, 128, 256, 512}) {
        const std::filesystem::path dir = std::filesystem::path(argv[1]) / (std::to_string(size) + "x" + std::to_string(size));
        std::filesystem::create_directories(dir);
        const Texture2D icon = AppIcon(size);
        const std::string file = (dir / "quiver.png").string();
        // The rows are packed with no padding, hence a stride of four bytes per pixel. The writer
        // returns 0 on failure, and the first failure ends the run with exit code 1.
        if (!stbi_write_png(file.c_str(), size, size, 4, icon.pixels.data(), size * 4)) {
            std::fprintf(stderr, "make_icons: cannot write %s\n", file.c_str());
            return 1;
        }
    }
    return 0;
}
