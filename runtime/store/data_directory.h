#pragma once
// Where the game keeps its files: $XDG_DATA_HOME/quiver/, else ~/.local/share/quiver/.
#include <filesystem>

namespace engine {

// The directory for the given environment values (either may be null). XDG_DATA_HOME counts only
// when it is an absolute path, as the XDG base directory rules say. Empty when neither gives one.
std::filesystem::path DataDirectoryFor(const char* xdgDataHome, const char* home);

// The directory from this process's environment (falling back to the account's home directory when
// HOME is unset), created if needed. Throws StoreError when it cannot be found, created or written.
std::filesystem::path DefaultDataDirectory();

// Creates `dir` (and its parents) if needed and checks that files can be made in it.
// Throws StoreError naming the directory and the reason.
void PrepareDataDirectory(const std::filesystem::path& dir);

}  // namespace engine

namespace engine {

// Holds the data directory for this process: one running game per directory, so two never write
// the same save. The lock is an flock on quiver.lock, which the system releases when the process
// ends in any way, so a killed game leaves nothing behind that blocks the next start.
class DataDirectoryLock {
public:
    // Throws StoreError when another process holds the directory or the lock file cannot be made.
    explicit DataDirectoryLock(const std::filesystem::path& dir);
    ~DataDirectoryLock();
    DataDirectoryLock(const DataDirectoryLock&) = delete;
    DataDirectoryLock& operator=(const DataDirectoryLock&) = delete;

private:
    int fd_ = -1;
};

}  // namespace engine
