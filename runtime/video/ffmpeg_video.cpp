/*
 * Opens videos through the decoder module and loads that module when no open stream holds it. Open
 * takes the module from the weak pointer or loads it, looks up the exported function and wraps the
 * stream it returns in a ModuleStream. The backend keeps no strong reference, so the module's
 * lifetime rests on the open streams.
 */
#include "runtime/video/ffmpeg_video.h"

#include "runtime/core/loaded_module.h"
#include "runtime/video/ffmpeg_module.h"

namespace engine {
namespace {

// A stream of the module keeps the module loaded: its code runs until the stream is gone.
class ModuleStream final : public VideoStream {
public:
    ModuleStream(std::shared_ptr<const LoadedModule> module, VideoStream* stream) : module_(std::move(module)), stream_(stream) {}
    int width() const override { return stream_->width(); }
    int height() const override { return stream_->height(); }
    double duration() const override { return stream_->duration(); }
    bool FrameAt(double seconds, Texture2D& target) override { return stream_->FrameAt(seconds, target); }
    void Rewind() override { stream_->Rewind(); }

private:
    std::shared_ptr<const LoadedModule> module_;  // declared first: outlives the stream
    std::unique_ptr<VideoStream> stream_;
};

}  // namespace

FfmpegVideoBackend::FfmpegVideoBackend() = default;
FfmpegVideoBackend::~FfmpegVideoBackend() = default;

std::unique_ptr<VideoStream> FfmpegVideoBackend::Open(const std::string& path, std::string& error) {
    std::shared_ptr<LoadedModule> module = module_.lock();
    if (!module) {
        std::string why;
        module = LoadedModule::Load(QUIVER_BUILD_VIDEO_MODULE, QUIVER_INSTALLED_VIDEO_MODULE, why);
        if (!module) {
            error = "cannot load the video decoder (" + why + ")";
            return nullptr;
        }
        // Only a weak reference is kept. If a step below fails and no other stream is open, the
        // local pointer is the last one and the module is released on return.
        module_ = module;
    }
    auto open = reinterpret_cast<QuiverOpenVideo>(module->Symbol(kQuiverOpenVideoSymbol));
    if (!open) {
        error = "the video decoder " + module->path() + " has no " + kQuiverOpenVideoSymbol;
        return nullptr;
    }
    VideoStream* stream = open(path.c_str(), &error);
    if (!stream) return nullptr;
    // The wrapper takes over both the module reference and the raw stream.
    return std::make_unique<ModuleStream>(std::move(module), stream);
}

}  // namespace engine
