#pragma once
// A child process for tests and benchmarks (the room server's executable, redis-server): started with an
// argument vector, its stderr and stdout collected line by line, stopped by signal.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess() { Stop(SIGKILL); }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Start(const std::vector<std::string>& argv) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return false;
        // Built before the fork: the child of a threaded process may not allocate.
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        pid_ = fork();
        if (pid_ == 0) {
            dup2(fds[1], 1);
            dup2(fds[1], 2);
            execvp(args[0], args.data());
            _exit(127);
        }
        close(fds[1]);
        readFd_ = fds[0];
        reader_ = std::thread([this] {
            char buf[512];
            for (ssize_t n; (n = read(readFd_, buf, sizeof buf)) > 0;) {
                std::lock_guard lock(mutex_);
                output_.append(buf, static_cast<size_t>(n));
            }
        });
        return pid_ > 0;
    }

    // Sends the signal and waits for the exit; the exit code, or -1 when it died of a signal.
    int Stop(int signal = SIGTERM) {
        if (pid_ <= 0) return exitCode_;
        kill(pid_, signal);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        if (reader_.joinable()) reader_.join();
        close(readFd_);
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return exitCode_;
    }

    pid_t pid() const { return pid_; }
    std::string Output() {
        std::lock_guard lock(mutex_);
        return output_;
    }
    // Waits for the output to match `pattern` and returns the first group ("" after `seconds`).
    std::string WaitFor(const std::string& pattern, double seconds = 5) {
        const std::regex re(pattern);
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            std::smatch m;
            const std::string out = Output();
            if (std::regex_search(out, m, re)) return m.size() > 1 ? m[1].str() : m[0].str();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return {};
    }

private:
    pid_t pid_ = -1;
    int readFd_ = -1;
    int exitCode_ = -1;
    std::thread reader_;
    std::mutex mutex_;
    std::string output_;
};

}  // namespace testing_support
