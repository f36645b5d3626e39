#include "runtime/video/ffmpeg_video.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

#include "runtime/video/ffmpeg_module.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// An installed game keeps the module under its prefix (bin/quiver -> lib/.../quiver/); one run
// from its build tree takes the one the build made.
std::string ModulePath() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const fs::path installed = exe.parent_path().parent_path() / QUIVER_INSTALLED_VIDEO_MODULE;
        if (fs::is_regular_file(installed, ec)) return installed.string();
    }
    return QUIVER_BUILD_VIDEO_MODULE;
}

}  // namespace

class FfmpegVideoBackend::Module {
public:
    static std::shared_ptr<Module> Load(std::string& error) {
        const std::string path = ModulePath();
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* why = dlerror();
            error = "cannot load the video decoder (" + std::string(why ? why : path) + ")";
            return nullptr;
        }
        auto open = reinterpret_cast<QuiverOpenVideo>(dlsym(handle, kQuiverOpenVideoSymbol));
        if (!open) {
            error = "the video decoder " + path + " has no " + kQuiverOpenVideoSymbol;
            dlclose(handle);
            return nullptr;
        }
        return std::shared_ptr<Module>(new Module(handle, open));
    }
    ~Module() { dlclose(handle_); }
    VideoStream* Open(const std::string& path, std::string& error) const { return open_(path.c_str(), &error); }

private:
    Module(void* handle, QuiverOpenVideo open) : handle_(handle), open_(open) {}
    void* handle_;
    QuiverOpenVideo open_;
};

namespace {

// A stream of the module keeps the module loaded: its code runs until the stream is gone.
class ModuleStream final : public VideoStream {
public:
    ModuleStream(std::shared_ptr<const FfmpegVideoBackend::Module> module, VideoStream* stream)
        : module_(std::move(module)), stream_(stream) {}
    int width() const override { return stream_->width(); }
    int height() const override { return stream_->height(); }
    double duration() const override { return stream_->duration(); }
    bool FrameAt(double seconds, Texture2D& target) override { return stream_->FrameAt(seconds, target); }
    void Rewind() override { stream_->Rewind(); }

private:
    std::shared_ptr<const FfmpegVideoBackend::Module> module_;  // declared first: outlives the stream
    std::unique_ptr<VideoStream> stream_;
};

}  // namespace

FfmpegVideoBackend::FfmpegVideoBackend() = default;
FfmpegVideoBackend::~FfmpegVideoBackend() = default;

std::unique_ptr<VideoStream> FfmpegVideoBackend::Open(const std::string& path, std::string& error) {
    std::shared_ptr<Module> module = module_.lock();
    if (!module) {
        module = Module::Load(error);
        if (!module) return nullptr;
        module_ = module;
    }
    VideoStream* stream = module->Open(path, error);
    if (!stream) return nullptr;
    return std::make_unique<ModuleStream>(std::move(module), stream);
}

}  // namespace engine
