// The data directories: an installed game finds its content from its own place under the prefix
// (bin/quiver -> share/quiver/content); a game run from its build tree uses the sources' content/.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/engine/app.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
fs::path InstalledContent() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    fs::path content = exe.parent_path().parent_path() / "share" / "quiver" / "content";
    return fs::is_directory(content / "levels", ec) ? content : fs::path();
}

const fs::path& Installed() {
    static const fs::path installed = InstalledContent();
    return installed;
}
}  // namespace

std::string Application::contentDirectory() {
    return Installed().empty() ? std::string(QUIVER_SOURCE_CONTENT_DIR) : Installed().string();
}

std::string Application::generatedContentDirectory() {
    return Installed().empty() ? std::string(QUIVER_BUILD_CONTENT_DIR) : Installed().string();
}

}  // namespace engine
