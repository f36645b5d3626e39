// A game killed with SIGKILL keeps every frame it committed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "store_fixture.h"

namespace quiver::testing {
namespace {
using engine::SqliteStore;

constexpr int WritesPerFrame = 100;

std::string FrameKey(int32_t frame, int i) { return "F" + std::to_string(frame) + "_" + std::to_string(i); }

// The writer: frame after frame, a batch of writes and a commit, then the frame number on the pipe.
[[noreturn]] void WriteFramesUntilKilled(const std::filesystem::path& dir, int report) {
    try {
        SqliteStore store(dir, [](std::string_view) {});
        for (int32_t frame = 0;; ++frame) {
            for (int i = 0; i < WritesPerFrame; ++i) store.SetInt(FrameKey(frame, i), frame);
            store.SetInt("LAST_FRAME", frame);
            store.Commit();
            if (write(report, &frame, sizeof frame) != sizeof frame) _exit(3);
        }
    } catch (...) {
        _exit(2);
    }
}

TEST(StoreSqlite, WriterKilledMidFrameLosesNoCommittedFrame) {
    TempDir dir;
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeEnds[0]);
        WriteFramesUntilKilled(dir.path(), pipeEnds[1]);
    }
    close(pipeEnds[1]);

    int32_t reported = -1, frame = 0;
    while (reported < 300 && read(pipeEnds[0], &frame, sizeof frame) == sizeof frame) reported = frame;
    kill(child, SIGKILL);
    while (read(pipeEnds[0], &frame, sizeof frame) == sizeof frame) reported = frame;  // sent before it died
    close(pipeEnds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer ended on its own: " << status;
    ASSERT_GE(reported, 300);

    std::vector<std::string> log;
    SqliteStore store(dir.path(), [&](std::string_view line) { log.emplace_back(line); });
    EXPECT_TRUE(log.empty()) << log.front();
    // The last committed frame may be a later one than the last reported, never an earlier one.
    const int32_t last = store.GetInt("LAST_FRAME").value_or(-1);
    EXPECT_GE(last, reported);
    for (int32_t f = 0; f <= last; ++f)
        for (int i = 0; i < WritesPerFrame; ++i) ASSERT_EQ(store.GetInt(FrameKey(f, i)), f) << FrameKey(f, i);
    // The frame cut short left nothing behind: a frame is all or nothing.
    for (int i = 0; i < WritesPerFrame; ++i) EXPECT_FALSE(store.HasKey(FrameKey(last + 1, i))) << FrameKey(last + 1, i);
}

}  // namespace
}  // namespace quiver::testing
