#pragma once
// Video decoding with the FFmpeg libraries (libavformat, libavcodec, libswscale) into RGBA textures.
// The decoder lives in a module loaded on the first Open and unloaded when its last stream closes,
// so the menu and the levels never hold FFmpeg and its libraries.
#include <memory>
#include <string>

#include "runtime/core/video_backend.h"

namespace engine {

class LoadedModule;

class FfmpegVideoBackend final : public VideoBackend {
public:
    FfmpegVideoBackend();
    ~FfmpegVideoBackend() override;
    std::unique_ptr<VideoStream> Open(const std::string& path, std::string& error) override;
    // True while the decoder module is loaded (some stream from it is open).
    bool loaded() const { return !module_.expired(); }

private:
    std::weak_ptr<LoadedModule> module_;
};

}  // namespace engine
