// The quiver executable seen from outside: flags, exit codes, the store it leaves, the UI dump.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {
namespace fs = std::filesystem;

struct RunResult {
    int exitCode;
    std::string out;
};

RunResult RunQuiver(const std::string& args) {
    const std::string cmd = std::string(QUIVER_BINARY) + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    const int status = pclose(p);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

class Executable : public testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("quiver-exe-" + std::to_string(::getpid()) + "-" +
                                          testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(Executable, HelpListsTheFlags) {
    auto r = RunQuiver("--help");
    EXPECT_EQ(r.exitCode, 0);
    for (const char* flag : {"--headless", "--data-dir", "--frames", "--seed", "--fps", "--script", "--dump-ui"})
        EXPECT_NE(r.out.find(flag), std::string::npos) << flag;
}

TEST_F(Executable, AHeadlessRunLeavesAStore) {
    auto r = RunQuiver("--headless --frames 10 --data-dir " + dir.string());
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_TRUE(fs::exists(dir / "progress.db"));
    EXPECT_TRUE(fs::exists(dir / "quiver.log"));
}

TEST_F(Executable, ABadCommandLineOrScriptExitsWithTwo) {
    EXPECT_EQ(RunQuiver("--frames x").exitCode, 2);
    fs::create_directories(dir);
    std::ofstream(dir / "bad.txt") << "wait 1\njump\n";
    auto r = RunQuiver("--headless --data-dir " + dir.string() + " --script " + (dir / "bad.txt").string());
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.out.find("bad.txt:2: unknown command \"jump\""), std::string::npos) << r.out;
}

TEST_F(Executable, DumpUiPrintsJson) {
    auto r = RunQuiver("--headless --frames 3 --dump-ui --data-dir " + dir.string());
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("\"canvases\""), std::string::npos) << r.out;
}

}  // namespace
