#include "runtime/store/data_directory.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#include "runtime/store/store_error.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
constexpr const char* AppFolder = "quiver";

// The account's home directory from the password database, for processes started without HOME.
std::string AccountHome() {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir)
        return {};
    return found->pw_dir;
}
}  // namespace

fs::path DataDirectoryFor(const char* xdgDataHome, const char* home) {
    if (xdgDataHome && xdgDataHome[0] == '/') return fs::path(xdgDataHome) / AppFolder;
    if (home && home[0] != '\0') return fs::path(home) / ".local" / "share" / AppFolder;
    return {};
}

fs::path DefaultDataDirectory() {
    fs::path dir = DataDirectoryFor(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    if (dir.empty()) {
        const std::string home = AccountHome();
        dir = DataDirectoryFor(nullptr, home.c_str());
    }
    if (dir.empty())
        throw StoreError("cannot find a data directory: neither XDG_DATA_HOME nor HOME is set (use --data-dir DIR)");
    PrepareDataDirectory(dir);
    return dir;
}

void PrepareDataDirectory(const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) throw StoreError("cannot create the data directory " + dir.string() + ": " + ec.message());
    if (!fs::is_directory(dir, ec))
        throw StoreError("cannot use the data directory " + dir.string() + ": it is not a directory");
    if (access(dir.c_str(), W_OK | X_OK) != 0)
        throw StoreError("cannot write to the data directory " + dir.string() + ": " + std::strerror(errno));
}

}  // namespace engine
