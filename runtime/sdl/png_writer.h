#pragma once
// PNG files from RGBA pixels (stb_image_write).
#include <cstdint>
#include <string>
#include <vector>

namespace engine::gl {

// `rgba` holds width × height pixels, rows from the top. False when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace engine::gl
