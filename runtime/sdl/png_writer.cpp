// stb_image_write's implementation lives here, static to this file.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

#include "runtime/sdl/png_writer.h"

namespace engine::gl {

// Refuses empty sizes and short buffers before encoding, because stb gets a bare pointer and
// cannot tell where the pixels end.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    // Widened before multiplying so the product does not overflow int; 2 × 2 needs 16 bytes, and
    // extra bytes are ignored.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) return false;
    return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

}  // namespace engine::gl
