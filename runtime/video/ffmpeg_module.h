#pragma once
// What the video module (libquiver-video.so, linked against FFmpeg) exports. The game loads it
// when a video is first opened and unloads it once the last stream is closed.
#include <string>

#include "runtime/core/video_backend.h"

// A new stream of the file at `path` (the caller deletes it), or null with one line in `error`.
// The module exports this alone (see runtime/core/loaded_module.h): a template it instantiates,
// left visible, would be bound by the libraries FFmpeg loads after it, some of which can never be
// unloaded, and would hold it mapped.
extern "C" __attribute__((visibility("default"))) engine::VideoStream* quiver_open_video(const char* path, std::string* error);
using QuiverOpenVideo = engine::VideoStream* (*)(const char* path, std::string* error);
inline constexpr const char* kQuiverOpenVideoSymbol = "quiver_open_video";
