// The quiver executable seen from outside: flags, exit codes, the store it leaves, the UI dump.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <string>

namespace {
namespace fs = std::filesystem;

// The exit code is -1 when the process did not exit by itself, for example when a signal ended it.
struct RunResult {
    int exitCode;
    std::string out;
};

// Runs the game through the shell and blocks until it ends, so the arguments must make it stop by
// themselves. Standard error is merged into out, which lets a test search messages and normal
// output alike. Quotes in args are read by the shell, and that is how a test passes an empty
// value.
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
        // Process id and test name together keep tests that run at the same time out of each
        // other's directories.
        dir = fs::temp_directory_path() / ("quiver-exe-" + std::to_string(::getpid()) + "-" +
                                          testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a directory left by an earlier run could carry the same name.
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
    // The first line is valid and the second is not, so the expected message must carry line
    // number 2.
    std::ofstream(dir / "bad.txt") << "wait 1\njump\n";
    auto r = RunQuiver("--headless --data-dir " + dir.string() + " --script " + (dir / "bad.txt").string());
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.out.find("bad.txt:2: unknown command \"jump\""), std::string::npos) << r.out;
}

TEST_F(Executable, MistakesOfTheCommandLineAreNamedAndExitWithTwo) {
    fs::create_directories(dir);
    const std::string data = " --data-dir " + dir.string();
    const struct {
        std::string args;
        // Part of the message, not all of it: the level cases stop before the level count, so
        // adding levels does not break them.
        const char* says;
    } cases[] = {
        {"--headless --mode 0 --level 99" + data, "--level 99: mode 0 has "},
        {"--headless --autoplay --mode 1 --level 40" + data, "--level 40: mode 1 has "},
        {"--headless --script " + dir.string() + data, "cannot read the script: it is a directory"},
        {"--headless --frames 1 --data-dir \"\"", "--data-dir needs a directory, not an empty value"},
        {"--headless --fps nan --frames 1" + data, "--fps needs a number from 1 to 1000"},
    };
    for (const auto& c : cases) {
        const auto r = RunQuiver(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << "\n" << r.out;
    }
}

TEST_F(Executable, ABotCutShortStillEndsWithItsResultLine) {
    const auto r = RunQuiver("--headless --autoplay --mode 0 --level 0 --frames 10 --data-dir " + dir.string());
    // A run cut off by its frame limit has its own exit code, 4, apart from 0 for success and 2
    // for a bad command line.
    EXPECT_EQ(r.exitCode, 4) << r.out;
    EXPECT_NE(r.out.find("\"outcome\":\"unfinished\",\"reason\":\"--frames 10 ran out before the level ended\""),
              std::string::npos)
        << r.out;
}

TEST_F(Executable, AHeadlessRunWithoutAnEndSaysItRunsUntilInterrupted) {
    fs::create_directories(dir);
    // The counterpart comes first: with a frame limit the notice must not appear.
    EXPECT_EQ(RunQuiver("--headless --frames 3 --data-dir " + dir.string()).out.find("until interrupted"),
              std::string::npos);
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    // Forked by hand because the test needs the process id to send a signal while the game is
    // still running, which RunQuiver cannot do.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Only standard error goes into the pipe; standard output is dropped, so the notice has to
        // come on the error stream.
        dup2(ends[1], 2);
        const int devnull = ::open("/dev/null", O_WRONLY);
        dup2(devnull, 1);
        execl(QUIVER_BINARY, QUIVER_BINARY, "--headless", "--data-dir", dir.c_str(), nullptr);
        // Reached only if execl fails. _exit leaves at once, without running the test program's
        // own exit handlers in the child.
        _exit(127);
    }
    // The parent gives up its write end; otherwise read would never report the end of the stream
    // if the child died early, and the loop below would hang.
    close(ends[1]);
    std::string err;
    char buf[256];
    // The notice may arrive split over several reads, so the whole text gathered so far is
    // searched each time. An end of stream or a read error leaves the loop too, and the check
    // further down then fails with what was read.
    while (err.find("until interrupted") == std::string::npos) {
        const ssize_t n = read(ends[0], buf, sizeof buf);
        if (n <= 0) break;
        err.append(buf, static_cast<size_t>(n));
    }
    kill(child, SIGINT);
    int status = 0;
    waitpid(child, &status, 0);
    close(ends[0]);
    EXPECT_NE(err.find("running until interrupted"), std::string::npos) << err;
    // WIFEXITED rules out death by the signal itself: the game must handle SIGINT and finish with
    // code 0.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST_F(Executable, DumpUiPrintsJson) {
    auto r = RunQuiver("--headless --frames 3 --dump-ui --data-dir " + dir.string());
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("\"canvases\""), std::string::npos) << r.out;
}

}  // namespace

namespace {

// One game per data directory; a lock left by a killed game does not block the next start.
TEST_F(Executable, ASecondGameOnTheSameDataDirectoryIsTurnedAway) {
    fs::create_directories(dir);
    const pid_t first = fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        const int devnull = ::open("/dev/null", O_WRONLY);
        dup2(devnull, 1);
        dup2(devnull, 2);
        // No frame limit, so this game keeps running and holding the directory until the test
        // kills it.
        execl(QUIVER_BINARY, QUIVER_BINARY, "--headless", "--fps", "30", "--data-dir", dir.c_str(), nullptr);
        _exit(127);
    }
    // The first game holds the directory once its store is open.
    for (int i = 0; i < 500 && !fs::exists(dir / "progress.db"); ++i) usleep(10'000);
    // The wait above polls 500 times with 10 ms between tries, about five seconds, before this
    // gives up.
    ASSERT_TRUE(fs::exists(dir / "progress.db"));

    auto second = RunQuiver("--headless --frames 1 --data-dir " + dir.string());
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_NE(second.out.find("already running with the data directory " + dir.string()), std::string::npos)
        << second.out;

    // SIGKILL cannot be caught, so the first game gets no chance to clean up after itself.
    kill(first, SIGKILL);
    int status = 0;
    // Waits until the first game is really gone; a third start before that could still meet a live
    // owner and be turned away.
    waitpid(first, &status, 0);
    auto third = RunQuiver("--headless --frames 1 --data-dir " + dir.string());
    EXPECT_EQ(third.exitCode, 0) << third.out;
}

TEST_F(Executable, ABotPlayedLevelLeavesTheMenusAndTheLevelsEventsInTheAnalyticsLog) {
    fs::create_directories(dir);
    // The child inherits these variables, so its log lands under the test's directory, where
    // TearDown removes it.
    for (const char* v : {"XDG_STATE_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"}) setenv(v, (dir / v).c_str(), 1);
    const auto r = RunQuiver("--headless --autoplay --consent no --mode 0 --level 0 --seed 2 --data-dir " + (dir / "data").string());
    for (const char* v : {"XDG_STATE_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"}) unsetenv(v);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("CustomUtilitiesSettings: Personalized Ads Disabled."), std::string::npos) << r.out;
    std::ifstream log(dir / "XDG_STATE_HOME" / "quiver" / "analytics.jsonl");
    std::vector<std::string> names;
    // Each line of the log is a JSON document of its own, so the lines are parsed one at a time.
    for (std::string line; std::getline(log, line);) names.push_back(nlohmann::json::parse(line)["name"]);
    EXPECT_NE(std::find(names.begin(), names.end(), "User entered main menu"), names.end());
    EXPECT_EQ(std::count(names.begin(), names.end(), "Chapter 1Level0"), 2) << "the level event, at its start and at its end";
}

}  // namespace
