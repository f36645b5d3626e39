// Files the game may not or cannot use as they are stop the start and stay exactly as they were:
// never moved aside as damaged, never rewritten.
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "runtime/store/store_error.h"
#include "sqlite_files.h"
#include "store_fixture.h"

namespace quiver::testing {
namespace {
namespace fs = std::filesystem;
using engine::SqliteStore;
using engine::StoreError;
using ::testing::HasSubstr;

constexpr uid_t Nobody = 65534;

// Opens the store in a child process, as the user `as` when this one runs as root (root may write
// any file), and gives back the StoreError's text, or "opened" when the store opened.
std::string OpenInChild(const fs::path& dir, uid_t as) {
    int ends[2];
    if (pipe(ends) != 0) return "(no pipe)";
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        std::string result = "opened";
        if (geteuid() == 0 && (setgid(as) != 0 || setuid(as) != 0)) result = "(cannot drop to the user)";
        else {
            try {
                SqliteStore store(dir, [](std::string_view) {});
            } catch (const StoreError& e) {
                result = e.what();
            }
        }
        if (write(ends[1], result.data(), result.size()) < 0) _exit(2);
        _exit(0);
    }
    close(ends[1]);
    std::string result;
    char buffer[512];
    for (ssize_t n; (n = read(ends[0], buffer, sizeof buffer)) > 0;) result.append(buffer, static_cast<size_t>(n));
    close(ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return result;
}

struct RefusalCase {
    const char* name;
    bool rootOnly;                       // needs a second user, which only root can act as
    void (*make)(const fs::path& file);  // turns a good save into the case
    const char* says;                    // part of the message
};

void ReadOnly(const fs::path& file) {
    if (geteuid() == 0) {
        ASSERT_EQ(chown(file.c_str(), Nobody, Nobody), 0);
    }
    ASSERT_EQ(chmod(file.c_str(), 0444), 0);
}
void OtherOwner(const fs::path& file) { ASSERT_EQ(chmod(file.c_str(), 0644), 0); }  // stays root's
void Unreadable(const fs::path& file) {
    if (geteuid() == 0) {
        ASSERT_EQ(chown(file.c_str(), Nobody, Nobody), 0);
    }
    ASSERT_EQ(chmod(file.c_str(), 0), 0);
}
void NewerFormat(const fs::path& file) { Sql(file, "PRAGMA user_version = 7"); }

const RefusalCase RefusalCases[] = {
    {"mode 444", false, ReadOnly, "chmod u+rw"},
    {"owned by another user", true, OtherOwner, "chown"},
    {"unreadable", false, Unreadable, "chmod u+rw"},
    {"newer format", false, NewerFormat, "newer version of the game (format 7; this version reads formats up to 1)"},
};

TEST(StoreSqlite, AFileThatMayNotBeUsedStopsTheStartAndStaysAsItWas) {
    for (const auto& c : RefusalCases) {
        SCOPED_TRACE(c.name);
        if (c.rootOnly && geteuid() != 0) continue;
        TempDir dir;
        ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);  // the other user may write the directory itself
        const fs::path file = dir.path() / "progress.db";
        {
            SqliteStore store(dir.path());
            store.SetInt("CURRENT_COINS", 7250);
        }
        c.make(file);
        const std::string before = ReadFile(file);

        const std::string said = OpenInChild(dir.path(), Nobody);
        EXPECT_THAT(said, HasSubstr(file.string()));
        EXPECT_THAT(said, HasSubstr(c.says));
        EXPECT_THAT(said, ::testing::Not(HasSubstr("damaged")));

        ASSERT_EQ(chmod(file.c_str(), 0644), 0);
        EXPECT_TRUE(ReadFile(file) == before) << "the file was changed";
        for (const auto& entry : fs::directory_iterator(dir.path()))
            EXPECT_THAT(entry.path().filename().string(), ::testing::Not(HasSubstr("damaged")));
        if (c.make != NewerFormat) {
            SqliteStore store(dir.path());  // once the permissions are mended, the progress is all there
            EXPECT_EQ(store.GetInt("CURRENT_COINS"), 7250);
        }
    }
}

}  // namespace
}  // namespace quiver::testing
