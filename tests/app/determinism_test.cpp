// A seeded headless run replays: the same level, seed and inputs (the autoplay bot) leave the same
// save file, byte for byte, and print the same result line. This is what makes a replay or a bug
// report trustworthy.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {
namespace fs = std::filesystem;

struct Played {
    int exitCode = -1;
    std::string resultLine;  // stdout: the bot's result line
    std::string save;        // progress.db, as bytes
};

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Played PlayLevel(const fs::path& dataDir, int mode, int level, int seed) {
    fs::remove_all(dataDir);
    fs::remove_all(dataDir.string() + "-home");
    // The bot answers the new profile's consent dialog; the frame limit bounds a run that goes wrong.
    // Settings and the analytics log stay beside the save, out of the user's own directories.
    const fs::path home = dataDir.string() + "-home";
    const std::string cmd = "XDG_CONFIG_HOME=" + (home / "config").string() + " XDG_STATE_HOME=" + (home / "state").string() + " " +
                            std::string(QUIVER_BINARY) + " --headless --autoplay --consent yes --frames 20000 --mode " +
                            std::to_string(mode) + " --level " + std::to_string(level) + " --seed " + std::to_string(seed) +
                            " --data-dir " + dataDir.string() + " 2>/dev/null";
    Played r;
    FILE* p = popen(cmd.c_str(), "r");
    std::array<char, 4096> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) r.resultLine.append(buf.data(), n);
    const int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.save = ReadFile(dataDir / "progress.db");
    return r;
}

class Determinism : public testing::TestWithParam<std::pair<int, int>> {
protected:
    fs::path Dir(const std::string& name) const {
        return fs::temp_directory_path() / ("quiver-replay-" + std::to_string(::getpid()) + "-" + std::to_string(GetParam().first) +
                                            "-" + std::to_string(GetParam().second) + "-" + name);
    }
    void TearDown() override {
        for (const char* run : {"a", "a-home", "b", "b-home"}) fs::remove_all(Dir(run));
    }
};

TEST_P(Determinism, TheSameSeedGivesTheSameSaveAndResultLine) {
    const auto [mode, level] = GetParam();
    const Played a = PlayLevel(Dir("a"), mode, level, 7);
    const Played b = PlayLevel(Dir("b"), mode, level, 7);
    ASSERT_EQ(a.exitCode, 0) << a.resultLine;
    ASSERT_NE(a.resultLine.find("\"outcome\":"), std::string::npos) << a.resultLine;
    ASSERT_FALSE(a.save.empty());
    EXPECT_EQ(b.exitCode, a.exitCode);
    EXPECT_EQ(b.resultLine, a.resultLine);
    EXPECT_TRUE(b.save == a.save) << "the two saves differ (" << a.save.size() << " and " << b.save.size() << " bytes)";
}

// Index 3 of each mode: a bow level and a gun level, both with drones.
INSTANTIATE_TEST_SUITE_P(Levels, Determinism, testing::Values(std::pair{0, 3}, std::pair{1, 3}),
                         [](const auto& param) {
                             return "Mode" + std::to_string(param.param.first) + "Level" + std::to_string(param.param.second);
                         });

}  // namespace
