/*
 * Opens a shared library at run time and hands it out through a shared pointer whose last owner
 * closes it. Keep an owner for as long as a pointer from Symbol is in use.
 */
#include "runtime/core/loaded_module.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;

std::shared_ptr<LoadedModule> LoadedModule::Load(const std::string& buildPath, const std::string& installedPath, std::string& error) {
    std::string path = buildPath;
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // For an executable at /opt/game/bin/quiver the two parent steps give /opt/game, and
        // installedPath is appended to that.
        const fs::path installed = exe.parent_path().parent_path() / installedPath;
        if (fs::is_regular_file(installed, ec)) path = installed.string();
    }
#ifdef QUIVER_SANITIZED
    constexpr int kKeep = RTLD_NODELETE;  // see the top CMakeLists.txt
#else
    constexpr int kKeep = 0;
#endif
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | kKeep);
    if (!handle) {
        // dlerror clears its message once read, so it is called a single time and kept.
        const char* why = dlerror();
        error = why ? why : "cannot load " + path;
        return nullptr;
    }
    return std::shared_ptr<LoadedModule>(new LoadedModule(handle, std::move(path)));
}

LoadedModule::~LoadedModule() { dlclose(handle_); }

void* LoadedModule::Symbol(const char* name) const { return dlsym(handle_, name); }

}  // namespace engine
