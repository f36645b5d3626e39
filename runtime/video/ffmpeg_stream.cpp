// The FFmpeg decoder, built as a module of its own (runtime/video/ffmpeg_module.h): the FFmpeg
// libraries and the dozens they pull in are mapped only while a video plays.
#include <filesystem>

#include "runtime/video/ffmpeg_module.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace engine {
namespace {

std::string AvError(int code) {
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, buf, sizeof buf);
    return buf;
}

// One video file, decoded forward. Open must succeed before the other methods are called, since
// they use codec_ and format_ unchecked. framePts_ is the start of the last decoded frame in
// seconds, -1 before the first, and nextPts_ is where the following one is expected.
class FfmpegStream final : public VideoStream {
public:
    // Runs after a failed Open too: the pointers start null, and each of these calls accepts one
    // that was never set.
    ~FfmpegStream() override {
        sws_freeContext(sws_);
        av_frame_free(&frame_);
        av_packet_free(&packet_);
        avcodec_free_context(&codec_);
        avformat_close_input(&format_);
    }

    bool Open(const std::string& path, std::string& error) {
        if (!std::filesystem::is_regular_file(path)) {
            error = "the file is absent";
            return false;
        }
        if (int r = avformat_open_input(&format_, path.c_str(), nullptr, nullptr); r < 0) {
            error = "cannot open it: " + AvError(r);
            return false;
        }
        if (int r = avformat_find_stream_info(format_, nullptr); r < 0) {
            error = "cannot read its streams: " + AvError(r);
            return false;
        }
        const AVCodec* decoder = nullptr;
        // The two -1 values ask for no particular stream and no related one. The call also picks
        // the decoder; a negative result is an error code.
        stream_ = av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
        if (stream_ < 0 || !decoder) {
            error = "it holds no video stream this build can decode";
            return false;
        }
        codec_ = avcodec_alloc_context3(decoder);
        avcodec_parameters_to_context(codec_, format_->streams[stream_]->codecpar);
        if (int r = avcodec_open2(codec_, decoder, nullptr); r < 0) {
            error = "cannot start its decoder: " + AvError(r);
            return false;
        }
        frame_ = av_frame_alloc();
        packet_ = av_packet_alloc();
        const AVStream* s = format_->streams[stream_];
        timeBase_ = av_q2d(s->time_base);
        // The frame rate turned over is the time of one frame: 25/1 gives 0.04 s. Without a usable
        // average rate the default of 1/30 s stays.
        if (s->avg_frame_rate.num > 0 && s->avg_frame_rate.den > 0) frameDuration_ = av_q2d(av_inv_q(s->avg_frame_rate));
        // The stream counts its length in its own time base, so 900000 ticks of 1/90000 s are 10
        // s. The container's length, used when the stream has none, counts in AV_TIME_BASE units,
        // where 10000000 is 10 s. With neither, duration_ stays 0 and the check below refuses the
        // file.
        if (s->duration != AV_NOPTS_VALUE)
            duration_ = static_cast<double>(s->duration) * timeBase_;
        else if (format_->duration != AV_NOPTS_VALUE)
            duration_ = static_cast<double>(format_->duration) / AV_TIME_BASE;
        if (codec_->width <= 0 || codec_->height <= 0 || duration_ <= 0) {
            error = "it has no picture size or length";
            return false;
        }
        return true;
    }

    int width() const override { return codec_->width; }
    int height() const override { return codec_->height; }
    double duration() const override { return duration_; }

    void Rewind() override {
        av_seek_frame(format_, stream_, 0, AVSEEK_FLAG_BACKWARD);
        // Drops the frames the decoder still holds from before the seek and lets it accept packets
        // again after it was drained.
        avcodec_flush_buffers(codec_);
        ended_ = false;
        // A negative start makes the next FrameAt decode a frame whatever time it is asked for.
        framePts_ = -1;
    }

    bool FrameAt(double seconds, Texture2D& target) override {
        // Decode forward until the next frame would start after `seconds`.
        bool changed = false;
        // With frames of 0.04 s from 0, asking a fresh stream for 0.1 decodes those at 0, 0.04 and
        // 0.08, then stops because the next starts at 0.12. A time before the current frame
        // decodes nothing; going back takes a Rewind.
        while (!ended_ && (framePts_ < 0 || nextPts_ <= seconds)) {
            if (!DecodeOne()) break;
            Convert(target);
            changed = true;
        }
        // One step per call, however many frames were passed over on the way.
        if (changed) ++target.version;
        // The last frame keeps its full time: if it starts at 9.96 s and lasts 0.04 s, the result
        // turns false at 10 s.
        return !(ended_ && seconds >= framePts_ + frameDuration_);
    }

private:
    // Asks for a frame first and feeds one packet of our stream when the decoder runs short, then
    // asks again, because a packet may yield no frame or several. False means ended_ is set.
    bool DecodeOne() {
        for (;;) {
            int r = avcodec_receive_frame(codec_, frame_);
            if (r == 0) {
                const int64_t pts = frame_->best_effort_timestamp != AV_NOPTS_VALUE ? frame_->best_effort_timestamp : 0;
                framePts_ = static_cast<double>(pts) * timeBase_;
                nextPts_ = framePts_ + frameDuration_;
                return true;
            }
            if (r == AVERROR_EOF) {
                ended_ = true;
                return false;
            }
            if (r != AVERROR(EAGAIN)) {
                ended_ = true;
                return false;
            }
            // The decoder wants input.
            for (;;) {
                r = av_read_frame(format_, packet_);
                if (r < 0) {
                    // The null packet says that no more input comes. The decoder then hands out
                    // the frames it held back, and after them AVERROR_EOF. A read error takes the
                    // same path as the end of the file.
                    avcodec_send_packet(codec_, nullptr);  // drain
                    break;
                }
                const bool ours = packet_->stream_index == stream_;
                if (ours) avcodec_send_packet(codec_, packet_);
                // Every packet read holds a reference, so those of other streams are let go here
                // as well.
                av_packet_unref(packet_);
                if (ours) break;
            }
        }
    }

    void Convert(Texture2D& t) {
        const int w = frame_->width, h = frame_->height;
        // The size stays the same and only the pixel format changes. The context is reused while
        // size and format match the last frame, and replaced when they do not.
        sws_ = sws_getCachedContext(sws_, w, h, static_cast<AVPixelFormat>(frame_->format), w, h, AV_PIX_FMT_RGBA,
                                    SWS_BILINEAR, nullptr, nullptr, nullptr);
        t.width = w;
        t.height = h;
        // Four bytes per pixel with no padding between rows: 1920 by 1080 takes 8294400 bytes.
        t.pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        uint8_t* dst[4] = {t.pixels.data(), nullptr, nullptr, nullptr};
        int dstStride[4] = {w * 4, 0, 0, 0};
        sws_scale(sws_, frame_->data, frame_->linesize, 0, h, dst, dstStride);
    }

    AVFormatContext* format_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* packet_ = nullptr;
    SwsContext* sws_ = nullptr;
    int stream_ = -1;
    double timeBase_ = 0, duration_ = 0;
    double framePts_ = -1, nextPts_ = 0, frameDuration_ = 1.0 / 30;
    bool ended_ = false;
};

}  // namespace

}  // namespace engine

extern "C" engine::VideoStream* quiver_open_video(const char* path, std::string* error) {
    auto s = std::make_unique<engine::FfmpegStream>();
    if (!s->Open(path, *error)) return nullptr;
    // Ownership passes to the caller here; on a failed Open the unique_ptr deletes the half-opened
    // stream instead.
    return s.release();
}
