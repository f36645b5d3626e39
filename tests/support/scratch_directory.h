#pragma once
// A fresh, empty directory of the running test's own under the system's temporary directory:
// quiver-<prefix>-<process>-<test name>, so parallel test processes never share one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace testing_support {

inline std::filesystem::path ScratchDirectory(std::string_view prefix) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("quiver-" + std::string(prefix) + "-" + std::to_string(::getpid()) + "-" +
                                                      testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

}  // namespace testing_support
