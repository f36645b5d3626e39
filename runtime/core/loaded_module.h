#pragma once
// Shared libraries the game maps only while it needs them: the video decoder (FFmpeg) and the web
// client (libcurl) each pull in dozens of libraries that a run which never plays a video or never
// goes online would otherwise keep resident. A module exports only its entry points, so that the
// libraries it loads bind nothing of its own and it can be unloaded.
#include <memory>
#include <string>

namespace engine {

class LoadedModule {
public:
    // An installed game keeps its modules under its prefix (bin/quiver -> PREFIX/`installedPath`);
    // one run from its build tree takes `buildPath`. Null, with one line in `error`, when the module
    // cannot be loaded.
    static std::shared_ptr<LoadedModule> Load(const std::string& buildPath, const std::string& installedPath, std::string& error);
    ~LoadedModule();  // unloads it
    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;

    // The exported entry point, or null.
    void* Symbol(const char* name) const;
    const std::string& path() const { return path_; }

private:
    LoadedModule(void* handle, std::string path) : handle_(handle), path_(std::move(path)) {}
    void* handle_;
    std::string path_;
};

}  // namespace engine
