#pragma once
// An image from the web as a texture: the download and decoding run off the frame thread, and the
// answer comes back on the main thread at the start of a later frame. Only http and https
// addresses; redirects, size and time are limited. A failure hands back an error text.
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/texture.h"

namespace engine {

class WebTexture {
public:
    using Done = std::function<void(std::shared_ptr<const Texture2D> texture, const std::string& error)>;
    static void Get(const std::string& url, Done done);
};

}  // namespace engine
