#pragma once
// Video decoding with the FFmpeg libraries (libavformat, libavcodec, libswscale) into RGBA textures.
#include "runtime/core/video_backend.h"

namespace engine {

class FfmpegVideoBackend final : public VideoBackend {
public:
    std::unique_ptr<VideoStream> Open(const std::string& path, std::string& error) override;
};

}  // namespace engine
