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
