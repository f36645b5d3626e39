#pragma once
// Images in memory: textures (RGBA pixels) and sprites (a named texture region).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/math.h"

namespace engine {

struct Texture2D {
    std::string name;
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // RGBA, rows from the top
    uint64_t version = 0;         // bumped when pixels change, so devices re-upload
};

struct Sprite {
    std::string name;
    std::shared_ptr<const Texture2D> texture;
    Rect region;  // in texture pixels; empty means the whole texture
    Vector2 size() const {
        if (region.width > 0) return {region.width, region.height};
        return texture ? Vector2{static_cast<float>(texture->width), static_cast<float>(texture->height)} : Vector2{};
    }
};

}  // namespace engine
