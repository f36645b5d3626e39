#pragma once
// Full-screen video playback: a player that decodes a video file into a texture shown by an Image.
// Playback runs in real time. A file that cannot be played (absent, unreadable, no video backend)
// is reported in the log and the player ends at once, so whatever waits for the end goes on.
#include <memory>
#include <string>

#include "platform/engine/event.h"
#include "platform/engine/object.h"
#include "platform/engine/texture.h"

namespace engine {

class Image;
class VideoStream;

class VideoPlayer : public Component {
public:
    std::string url;            // a file path
    bool playOnAwake = true;
    bool isLooping = false;
    Image* targetImage = nullptr;  // gets the video frames as its sprite
    Event<VideoPlayer&> loopPointReached;  // the end of the video (each loop, with isLooping)

    VideoPlayer();
    ~VideoPlayer() override;

    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    bool isPrepared() const { return stream_ != nullptr; }
    double time() const { return time_; }
    double length() const;
    int width() const;
    int height() const;
    const std::shared_ptr<Texture2D>& texture() const { return texture_; }

    void Start() override;
    void Update() override;

private:
    void Finish();
    std::unique_ptr<VideoStream> stream_;
    std::shared_ptr<Texture2D> texture_;
    bool playing_ = false, opened_ = false;
    double time_ = 0;
};

}  // namespace engine
