/*
 * Checks video playback on two levels: the FFmpeg backend on its own, then the VideoPlayer
 * component that draws on it through the engine context. The backend tests open the intro clip,
 * ask for frames by time and watch the decoder library come and go with the open streams. The
 * player tests step a harness through real seconds and count the end-of-video events. They lean on
 * the clip's length of about 3.6 seconds, so the times they ask for must move if the clip is made
 * longer or shorter.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/engine.h"
#include "runtime/core/context.h"
#include "runtime/video/ffmpeg_video.h"
#include "tests/support/harness.h"
#include "tests/support/mapped_library.h"

using namespace engine;

namespace {

// Distinct colours in a coarse grid, to tell a picture from a blank frame.
size_t DistinctColours(const Texture2D& t) {
    // Sampling every eighth pixel both ways takes 120 x 68 = 8160 samples from a 960x540 frame.
    std::set<int> seen;
    for (int y = 0; y < t.height; y += 8)
        for (int x = 0; x < t.width; x += 8) {
            const uint8_t* p = &t.pixels[(static_cast<size_t>(y) * t.width + x) * 4];
            // Keeping the top four bits of each channel merges near shades, so slight coding noise
            // adds few colours. For example (250, 200, 60) becomes 15, 12 and 3, packed as 4035.
            seen.insert((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4));
        }
    return seen.size();
}

TEST(IntroClip, DecodesToFramesThatShowTheTargetAndTheTitle) {
    FfmpegVideoBackend backend;
    std::string error;
    auto stream = backend.Open(QUIVER_INTRO_VIDEO, error);
    ASSERT_TRUE(stream) << error;
    EXPECT_EQ(stream->width(), 960);
    EXPECT_EQ(stream->height(), 540);
    EXPECT_NEAR(stream->duration(), 3.6, 0.1);
    Texture2D frame;
    ASSERT_TRUE(stream->FrameAt(0.0, frame));
    EXPECT_LT(DistinctColours(frame), 3u) << "it opens on black";
    ASSERT_TRUE(stream->FrameAt(2.5, frame));
    EXPECT_GT(DistinctColours(frame), 6u) << "target, arrow and title by 2.5 s";
    if (const char* dump = std::getenv("QUIVER_DUMP_FRAME")) {
        FILE* f = std::fopen(dump, "wb");
        std::fprintf(f, "P6 %d %d 255\n", frame.width, frame.height);
        // A P6 file holds three bytes per pixel, so the fourth byte of each RGBA pixel is stepped
        // over.
        for (size_t i = 0; i < frame.pixels.size(); i += 4) std::fwrite(&frame.pixels[i], 1, 3, f);
        std::fclose(f);
    }
    EXPECT_FALSE(stream->FrameAt(4.0, frame)) << "nothing after the end";
}

// Looks at the libraries mapped into the process, which checks the backend's own loaded() from
// outside.
bool FfmpegMapped() { return testing_support::LibraryMapped("libavcodec"); }

TEST(IntroClip, TheDecoderIsMappedOnlyWhileAStreamIsOpen) {
    FfmpegVideoBackend backend;
    // This must come before the first Open, or it would say nothing about what the program itself
    // pulls in.
    ASSERT_FALSE(FfmpegMapped()) << "the game itself does not link FFmpeg";
    std::string error;
    auto first = backend.Open(QUIVER_INTRO_VIDEO, error);
    ASSERT_TRUE(first) << error;
    auto second = backend.Open(QUIVER_INTRO_VIDEO, error);
    ASSERT_TRUE(second) << error;
    EXPECT_TRUE(backend.loaded());
    EXPECT_TRUE(FfmpegMapped());
    // Two streams share the library, so closing one must not unload it under the other.
    first.reset();
    Texture2D frame;
    EXPECT_TRUE(second->FrameAt(2.5, frame)) << "the other stream still decodes";
    second.reset();
    EXPECT_FALSE(backend.loaded());
#ifndef QUIVER_SANITIZED  // a sanitizer build keeps closed modules mapped
    EXPECT_FALSE(FfmpegMapped()) << "unloaded with the last stream";
#endif
    // A failed open must leave the backend usable, which the open after it proves.
    EXPECT_FALSE(backend.Open("/nonexistent/Quorel.mp4", error));
    EXPECT_EQ(error, "the file is absent");
    auto again = backend.Open(QUIVER_INTRO_VIDEO, error);
    ASSERT_TRUE(again) << error;
    EXPECT_TRUE(again->FrameAt(0.0, frame)) << "loaded again for the next video";
}

TEST(VideoPlayer, PlaysInRealTimeAndReportsTheEnd) {
    testing_support::Harness h;
    FfmpegVideoBackend backend;
    // Set before the first Step, as the player itself is given no backend.
    detail::context().video = &backend;
    auto* g = GameObject::Create("Splash");
    auto* image = g->AddComponent<Image>();
    auto* player = g->AddComponent<VideoPlayer>();
    player->url = QUIVER_INTRO_VIDEO;
    player->targetImage = image;
    int ends = 0;
    player->loopPointReached.AddListener([&](VideoPlayer&) { ++ends; });
    h.Step();
    ASSERT_TRUE(player->isPrepared());
    ASSERT_TRUE(image->sprite);
    EXPECT_EQ(image->sprite->texture->width, 960);
    Time::SetTimeScale(0.0000001f);  // a paused game does not hold the video back
    // Three seconds fall short of the clip's 3.6, and the fourth goes past it. The count of
    // exactly one shows that the end is reported once.
    h.StepRealSeconds(3.0);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(ends, 0);
    h.StepRealSeconds(1.0);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(ends, 1);
}

TEST(VideoPlayer, AMissingFileEndsAtOnceWithALogLine) {
    testing_support::Harness h;
    FfmpegVideoBackend backend;
    detail::context().video = &backend;
    auto* player = GameObject::Create("Splash")->AddComponent<VideoPlayer>();
    player->url = "/nonexistent/Quorel.mp4";
    int ends = 0;
    player->loopPointReached.AddListener([&](VideoPlayer&) { ++ends; });
    // Capture has to begin before the Step, since that is when the player tries the file and logs
    // the failure.
    testing::internal::CaptureStderr();
    h.Step();
    const std::string log = testing::internal::GetCapturedStderr();
    // The end event is raised for a missing file too, so a listener that waits for it to move on
    // is not left hanging.
    EXPECT_EQ(ends, 1);
    EXPECT_NE(log.find("video \"/nonexistent/Quorel.mp4\" is skipped: the file is absent"), std::string::npos) << log;
}

}  // namespace
