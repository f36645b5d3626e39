/*
 * Plays a video into one texture that a UI image can show. The first Play opens the stream, Update
 * moves the clock and decodes the frame due, and loopPointReached reports the end of each pass.
 * The clock uses unscaled time, so slowing or stopping game time does not affect playback.
 */
#include "platform/engine/app.h"
#include "platform/engine/time.h"
#include "platform/engine/ui.h"
#include "platform/engine/video.h"
#include "runtime/core/context.h"
#include "runtime/core/video_backend.h"

namespace engine {

VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() = default;

double VideoPlayer::length() const { return stream_ ? stream_->duration() : 0; }
int VideoPlayer::width() const { return stream_ ? stream_->width() : 0; }
int VideoPlayer::height() const { return stream_ ? stream_->height() : 0; }

void VideoPlayer::Start() {
    if (playOnAwake) Play();
}

void VideoPlayer::Play() {
    if (!opened_) {
        // Set before the attempt, so a failed open is reported once; later calls return at the
        // stream check below.
        opened_ = true;
        std::string error;
        VideoBackend* backend = detail::context().video;
        if (!backend)
            error = "no video decoder in this run";
        else
            stream_ = backend->Open(url, error);
        if (!stream_) {
            Debug::LogWarning("video \"" + url + "\" is skipped: " + error);
            playing_ = true;  // so that Finish reports the end
            Finish();
            return;
        }
        texture_ = std::make_shared<Texture2D>();
        texture_->name = url;
    }
    if (!stream_) return;
    if (!playing_) {
        stream_->Rewind();
        time_ = 0;
    }
    playing_ = true;
    if (stream_->FrameAt(0, *texture_) && targetImage) {
        auto sprite = std::make_shared<Sprite>();
        sprite->name = url;
        // The sprite shares the texture, so frames decoded later appear without assigning the
        // image again.
        sprite->texture = texture_;
        targetImage->sprite = sprite;
    }
}

void VideoPlayer::Stop() {
    playing_ = false;
    time_ = 0;
}

void VideoPlayer::Finish() {
    // Cleared before the event, so a handler can call Play and the restart holds.
    playing_ = false;
    loopPointReached.Invoke(*this);
}

void VideoPlayer::Update() {
    if (!playing_ || !stream_) return;
    time_ += Time::unscaledDeltaTime();
    // A missing frame also counts as the end, which covers streams shorter than their stated
    // duration.
    if (time_ < stream_->duration() && stream_->FrameAt(time_, *texture_)) return;
    if (isLooping) {
        stream_->Rewind();
        time_ = 0;
        stream_->FrameAt(0, *texture_);
        loopPointReached.Invoke(*this);
    } else {
        Finish();
    }
}

}  // namespace engine
