#pragma once
// Pieces the whole-program benchmarks share: each run in a process of its own (so the resident
// memory and the driver's state are that run's alone) and the comma lists of their flags.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace bench {

// Runs `body` in a child process and reads its result back; `lost` stands for a child that ended
// without one. The result crosses a pipe as bytes, so it holds no pointers.
template <class Result, class F>
Result Forked(F&& body, const Result& lost) {
    static_assert(std::is_trivially_copyable_v<Result>);
    std::fflush(stdout);  // the child must not print the parent's buffered lines again
    int fds[2];
    if (pipe(fds) != 0) return lost;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const Result r = body();
        const ssize_t written = write(fds[1], &r, sizeof r);
        _exit(written == static_cast<ssize_t>(sizeof r) ? 0 : 1);
    }
    close(fds[1]);
    Result r;
    if (read(fds[0], &r, sizeof r) != static_cast<ssize_t>(sizeof r)) r = lost;
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return r;
}

inline std::vector<std::string> Split(const std::string& s) {
    std::vector<std::string> out;
    std::stringstream in(s);
    for (std::string item; std::getline(in, item, ',');)
        if (!item.empty()) out.push_back(item);
    return out;
}

}  // namespace bench
