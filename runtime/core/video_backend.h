#pragma once
// The decoder behind VideoPlayer. The app installs one (runtime/video: FFmpeg); without one, every
// video ends at once with a log line.
#include <memory>
#include <string>

#include "platform/engine/texture.h"

namespace engine {

class VideoStream {
public:
    virtual ~VideoStream() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual double duration() const = 0;  // seconds
    // Decodes up to the frame showing at `seconds` and writes it into `target` (RGBA, resized as
    // needed, version bumped). False once the stream has no frame that late.
    virtual bool FrameAt(double seconds, Texture2D& target) = 0;
    virtual void Rewind() = 0;
};

class VideoBackend {
public:
    virtual ~VideoBackend() = default;
    // Null (and one line in `error`) when the file cannot be played.
    virtual std::unique_ptr<VideoStream> Open(const std::string& path, std::string& error) = 0;
};

}  // namespace engine
