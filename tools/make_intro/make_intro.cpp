// Makes the game's intro clip: an arrow flies into a target on black, then the title appears.
// Everything is drawn here, frame by frame, and encoded as MPEG-4 in an MP4 file.
//
//   make_intro OUTPUT.mp4 FONT.ttf
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#define STB_TRUETYPE_IMPLEMENTATION
#include "stb_truetype.h"

namespace {

// Width and height must stay even, because the YUV 4:2:0 frames store colour at half size both
// ways. At 30 frames a second the 3.6 seconds make 108 frames.
constexpr int W = 960, H = 540, FPS = 30;
constexpr double Length = 3.6;

struct Rgb {
    float r, g, b;
};

// RGBA pixels, top row first and without padding; the converter in main relies on that layout.
struct Canvas {
    std::vector<uint8_t> px = std::vector<uint8_t>(static_cast<size_t>(W) * H * 4, 0);
    void Blend(int x, int y, Rgb c, float a) {
        // Clipping here lets the drawing functions run past the edges, as the arrow does when it
        // starts left of the frame.
        if (x < 0 || y < 0 || x >= W || y >= H || a <= 0) return;
        a = std::min(a, 1.f);
        uint8_t* p = &px[(static_cast<size_t>(y) * W + static_cast<size_t>(x)) * 4];
        // Moves the stored value towards the colour by the share a: white over black at 0.5 gives
        // 127.
        p[0] = static_cast<uint8_t>(p[0] + (c.r * 255 - p[0]) * a);
        p[1] = static_cast<uint8_t>(p[1] + (c.g * 255 - p[1]) * a);
        p[2] = static_cast<uint8_t>(p[2] + (c.b * 255 - p[2]) * a);
        p[3] = 255;
    }
    void Clear() { std::fill(px.begin(), px.end(), 0); }
};

// A target of rings, anti-aliased at the edges.
void DrawTarget(Canvas& c, float cx, float cy, float radius, float alpha) {
    // Listed from the outermost ring to the centre.
    const Rgb rings[] = {{0.95f, 0.95f, 0.92f}, {0.85f, 0.15f, 0.12f}, {0.95f, 0.95f, 0.92f}, {0.85f, 0.15f, 0.12f},
                         {0.98f, 0.78f, 0.15f}};
    for (int y = static_cast<int>(cy - radius) - 1; y <= cy + radius + 1; ++y)
        for (int x = static_cast<int>(cx - radius) - 1; x <= cx + radius + 1; ++x) {
            const float d = std::hypot(x - cx, y - cy);
            if (d > radius + 1) continue;
            // With a radius of 110 each ring is 22 pixels wide: at distance 50 the value is 2.7,
            // so ring 2. The clamp is needed at the exact centre, where the result is 5, one past
            // the last ring.
            const int ring = std::clamp(static_cast<int>((1 - d / radius) * 5), 0, 4);
            // Coverage falls from 1 to 0 between half a pixel inside the radius and half a pixel
            // outside it.
            c.Blend(x, y, rings[ring], alpha * std::clamp(radius + 0.5f - d, 0.f, 1.f));
        }
}

// A thick anti-aliased segment.
void DrawLine(Canvas& c, float x0, float y0, float x1, float y1, float width, Rgb col, float alpha) {
    const int minX = static_cast<int>(std::min(x0, x1) - width - 1), maxX = static_cast<int>(std::max(x0, x1) + width + 1);
    const int minY = static_cast<int>(std::min(y0, y1) - width - 1), maxY = static_cast<int>(std::max(y0, y1) + width + 1);
    const float dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
    for (int y = minY; y <= maxY; ++y)
        for (int x = minX; x <= maxX; ++x) {
            // Finds the nearest point of the segment, 0 at the start and 1 at the end. Clamping it
            // gives round ends, and a segment of no length becomes a dot instead of a division by
            // zero.
            float t = len2 > 0 ? ((x - x0) * dx + (y - y0) * dy) / len2 : 0;
            t = std::clamp(t, 0.f, 1.f);
            const float d = std::hypot(x - (x0 + t * dx), y - (y0 + t * dy));
            // For a width of 5, pixels up to 2 from the centre line are solid and those beyond 3
            // are untouched.
            c.Blend(x, y, col, alpha * std::clamp(width / 2 + 0.5f - d, 0.f, 1.f));
        }
}

// An arrow pointing right with its tip at (tipX, y).
void DrawArrow(Canvas& c, float tipX, float y, float alpha) {
    const Rgb shaft{0.62f, 0.45f, 0.28f}, head{0.8f, 0.82f, 0.86f}, fletch{0.9f, 0.2f, 0.18f};
    // The shaft stops 14 pixels short, so that its blunt end does not cover the point of the head.
    DrawLine(c, tipX - 190, y, tipX - 14, y, 5, shaft, alpha);
    DrawLine(c, tipX - 16, y - 9, tipX, y, 4, head, alpha);
    DrawLine(c, tipX - 16, y + 9, tipX, y, 4, head, alpha);
    // Three pairs of feathers, starting 185, 176 and 167 pixels behind the tip and slanting
    // backwards.
    for (int i = 0; i < 3; ++i) {
        const float fx = tipX - 185 + i * 9;
        DrawLine(c, fx, y, fx - 16, y - 13, 3, fletch, alpha);
        DrawLine(c, fx, y, fx - 16, y + 13, 3, fletch, alpha);
    }
}

// The stb font info points into data rather than copying it, so data must stay unchanged after
// Load, and a copy of this struct would still point at the first one's bytes.
struct Font {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    bool Load(const std::string& path) {
        std::ifstream f(path, std::ios::binary);
        data.assign(std::istreambuf_iterator<char>(f), {});
        // A file that cannot be opened leaves data empty, and that is tested first so that stb
        // never reads from an empty buffer.
        return !data.empty() && stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0));
    }
    // Centred text with letter spacing.
    void Draw(Canvas& c, const std::string& text, float centerX, float baseline, float px, float spacing, Rgb col,
              float alpha) {
        const float scale = stbtt_ScaleForPixelHeight(&info, px);
        float width = 0;
        // The first pass only measures, since the starting position depends on the full width. The
        // gap added after the last letter is taken off again when centring.
        for (char ch : text) {
            int adv, lsb;
            stbtt_GetCodepointHMetrics(&info, ch, &adv, &lsb);
            width += adv * scale + spacing;
        }
        float x = centerX - (width - spacing) / 2;
        for (char ch : text) {
            int adv, lsb, w, h, xo, yo;
            stbtt_GetCodepointHMetrics(&info, ch, &adv, &lsb);
            // The offsets are relative to the pen and the baseline, so yo is usually negative. A
            // space yields a bitmap of zero size and only moves the pen.
            unsigned char* bmp = stbtt_GetCodepointBitmap(&info, scale, scale, ch, &w, &h, &xo, &yo);
            for (int j = 0; j < h; ++j)
                for (int i = 0; i < w; ++i)
                    c.Blend(static_cast<int>(x) + xo + i, static_cast<int>(baseline) + yo + j, col,
                            alpha * bmp[j * w + i] / 255.f);
            stbtt_FreeBitmap(bmp, nullptr);
            x += adv * scale + spacing;
        }
    }
};

// Eases in and out: 0.25 gives about 0.16 and 0.5 gives 0.5. The clamp lets callers pass times
// before the start or after the end of a movement.
float Smooth(float t) {
    t = std::clamp(t, 0.f, 1.f);
    return t * t * (3 - 2 * t);
}

// The picture depends on t alone, so frames could be drawn in any order.
void DrawFrame(Canvas& c, Font& font, double t) {
    c.Clear();
    // Stays at 1 until 3.1 s, is 0.5 at 3.35 s and would reach 0 at 3.6 s.
    const float fadeOut = 1 - Smooth(static_cast<float>((t - (Length - 0.5)) / 0.5));
    const float cx = W * 0.5f, cy = H * 0.4f;
    // The target fades in; the arrow flies in from the left and strikes at 1.1 s.
    const float targetIn = Smooth(static_cast<float>(t / 0.6));
    const double hit = 1.1;
    float shake = 0;
    // A swing of at most 6 pixels that dies out over a quarter of a second. The sine starts at 0,
    // so the target does not jump at the strike.
    if (t > hit && t < hit + 0.25) shake = static_cast<float>(std::sin((t - hit) * 60) * 6 * (hit + 0.25 - t) / 0.25);
    DrawTarget(c, cx + shake, cy, 110, targetIn * fadeOut);
    const float flight = Smooth(static_cast<float>((t - 0.35) / (hit - 0.35)));
    if (t > 0.35) {
        // The tip travels from -40, outside the frame, to 488, just right of the target's centre;
        // halfway through the flight it is at 224. After the strike the arrow shakes along with
        // the target.
        const float tip = -40 + (cx + 8 - -40) * flight;
        DrawArrow(c, tip + (t > hit ? shake : 0), cy, fadeOut);
    }
    // Then the title.
    const float title = Smooth(static_cast<float>((t - 1.4) / 0.6)) * fadeOut;
    font.Draw(c, "QUIVER", cx, H * 0.78f, 96, 14, {0.98f, 0.8f, 0.25f}, title);
    // The tag line starts at 1.9 s, just before the title is fully in at 2.0 s.
    const float tag = Smooth(static_cast<float>((t - 1.9) / 0.5)) * fadeOut;
    font.Draw(c, "DRAW  HOLD  RELEASE", cx, H * 0.88f, 26, 6, {0.85f, 0.85f, 0.85f}, tag);
}

int Fail(const char* what) {
    std::fprintf(stderr, "make_intro: %s\n", what);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return Fail("usage: make_intro OUTPUT.mp4 FONT.ttf");
    const char* out = argv[1];
    Font font;
    if (!font.Load(argv[2])) return Fail("cannot read the font");

    AVFormatContext* oc = nullptr;
    // The format is named outright, so the output's extension does not matter.
    if (avformat_alloc_output_context2(&oc, nullptr, "mp4", out) < 0 || !oc) return Fail("no MP4 muxer");
    const AVCodec* enc = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!enc) return Fail("no MPEG-4 encoder");
    AVStream* st = avformat_new_stream(oc, nullptr);
    AVCodecContext* ctx = avcodec_alloc_context3(enc);
    ctx->width = W;
    ctx->height = H;
    // One tick is one frame, which lets the frame number serve as its timestamp.
    ctx->time_base = {1, FPS};
    ctx->framerate = {FPS, 1};
    ctx->pix_fmt = AV_PIX_FMT_YUV420P;
    ctx->bit_rate = 2'500'000;
    ctx->gop_size = FPS;
    // MP4 keeps the decoder's setup data in the file header, and the encoder must be told so
    // before it is opened.
    if (oc->oformat->flags & AVFMT_GLOBALHEADER) ctx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(ctx, enc, nullptr) < 0) return Fail("cannot open the encoder");
    // Copied after opening, because only then does the encoder's setup data exist.
    avcodec_parameters_from_context(st->codecpar, ctx);
    st->time_base = ctx->time_base;
    if (avio_open(&oc->pb, out, AVIO_FLAG_WRITE) < 0) return Fail("cannot write the output file");
    if (avformat_write_header(oc, nullptr) < 0) return Fail("cannot write the header");

    AVFrame* frame = av_frame_alloc();
    frame->format = ctx->pix_fmt;
    frame->width = W;
    frame->height = H;
    // Format and size must be set first, as the buffer is sized from them.
    av_frame_get_buffer(frame, 0);
    SwsContext* sws = sws_getContext(W, H, AV_PIX_FMT_RGBA, W, H, AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr, nullptr, nullptr);
    AVPacket* pkt = av_packet_alloc();
    Canvas canvas;

    auto drain = [&](bool flush) {
        // One frame in does not mean one packet out, so this takes whatever is ready and stops
        // when the encoder wants more input or has ended.
        while (avcodec_receive_packet(ctx, pkt) == 0) {
            // Writing the header may change the stream's time base, so timestamps are converted
            // from the encoder's.
            av_packet_rescale_ts(pkt, ctx->time_base, st->time_base);
            pkt->stream_index = st->index;
            av_interleaved_write_frame(oc, pkt);
        }
        (void)flush;
    };
    const int frames = static_cast<int>(Length * FPS);
    for (int i = 0; i < frames; ++i) {
        DrawFrame(canvas, font, static_cast<double>(i) / FPS);
        // The encoder may still hold the previous frame's buffer; this gives the frame a fresh one
        // in that case, so the new picture does not overwrite it.
        av_frame_make_writable(frame);
        const uint8_t* src[1] = {canvas.px.data()};
        const int srcStride[1] = {W * 4};
        sws_scale(sws, src, srcStride, 0, H, frame->data, frame->linesize);
        frame->pts = i;
        avcodec_send_frame(ctx, frame);
        drain(false);
    }
    // A null frame tells the encoder that the input is over, so it releases the packets it held
    // back. They must be written before the trailer.
    avcodec_send_frame(ctx, nullptr);
    drain(true);
    av_write_trailer(oc);

    av_packet_free(&pkt);
    sws_freeContext(sws);
    av_frame_free(&frame);
    avcodec_free_context(&ctx);
    // The file is closed while oc still exists, because its handle is stored there.
    avio_closep(&oc->pb);
    avformat_free_context(oc);
    return 0;
}
