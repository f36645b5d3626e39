/*
 * Turns environment values into a directory path, makes that directory usable and locks it for one
 * process. DefaultDataDirectory tries the environment, then the password database, and passes the
 * result through PrepareDataDirectory before returning it. DataDirectoryLock creates only its
 * file, not the directory, so the directory has to exist first. Failures surface as StoreError.
 */
#include "runtime/store/data_directory.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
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
    // A user without an entry still gives a return value of 0, with `found` left null, so both are
    // tested. The entry's strings live in `buffer`, so the path is copied out before it goes.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir)
        return {};
    return found->pw_dir;
}
}  // namespace

fs::path DataDirectoryFor(const char* xdgDataHome, const char* home) {
    // With "/x" the result is /x/quiver; a relative "x" is passed over and HOME decides.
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
    // Adding a file to a directory takes search permission as well as write permission.
    if (access(dir.c_str(), W_OK | X_OK) != 0)
        throw StoreError("cannot write to the data directory " + dir.string() + ": " + std::strerror(errno));
}

DataDirectoryLock::DataDirectoryLock(const fs::path& dir) {
    const fs::path file = dir / "quiver.lock";
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) throw StoreError("cannot open the lock file " + file.string() + ": " + std::strerror(errno));
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        // Saved first because close may overwrite errno. The destructor does not run when a
        // constructor throws, so the descriptor is closed here.
        const int error = errno;
        ::close(fd_);
        fd_ = -1;
        if (error == EWOULDBLOCK)
            throw StoreError("the game is already running with the data directory " + dir.string() +
                             " (close it first, or start this one with --data-dir DIR)");
        throw StoreError("cannot lock " + file.string() + ": " + std::strerror(error));
    }
}

DataDirectoryLock::~DataDirectoryLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

}  // namespace engine
