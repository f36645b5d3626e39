#pragma once
// Whether this process has a library mapped whose path contains `name` (read from /proc/self/maps),
// for tests of what the game loads only when it needs it.
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace testing_support {

inline bool LibraryMapped(std::string_view name) {
    std::ifstream maps("/proc/self/maps");
    std::stringstream all;
    all << maps.rdbuf();
    return all.str().find(name) != std::string::npos;
}

}  // namespace testing_support
