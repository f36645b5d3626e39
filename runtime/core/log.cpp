/*
 * Sends each message to the sink or, without one, to stderr, and then to the log file if one is
 * open. All of this state sits behind one mutex that every entry point takes, so lines from
 * different threads do not mix.
 */
#include "runtime/core/log.h"

#include <cstdio>
#include <mutex>

#include "platform/engine/app.h"

namespace engine {
namespace {
struct LogState {
    std::mutex mutex;  // worker threads (downloads) may log too
    FILE* file = nullptr;
    std::function<void(LogLevel, std::string_view)> sink;
    bool quiet = false;
    bool verbose = false;
};
LogState& state() {
    static LogState s;
    return s;
}
const char* prefix(LogLevel l) {
    switch (l) {
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
        case LogLevel::Debug: return "debug: ";
        default: return "";
    }
}
}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    // With a sink set, neither flag applies. Without one, Debug needs verbose and quiet drops
    // Info, while warnings and errors pass both.
    if (s.sink) {
        // The sink runs with the mutex held, so it must not call Log itself.
        s.sink(level, message);
    } else if (level == LogLevel::Debug ? s.verbose : !(s.quiet && level == LogLevel::Info)) {
        // A string_view need not end in a zero byte, hence the explicit length.
        std::fprintf(stderr, "%s%.*s\n", prefix(level), static_cast<int>(message.size()), message.data());
    }
    if (s.file) {
        std::fprintf(s.file, "%s%.*s\n", prefix(level), static_cast<int>(message.size()), message.data());
        std::fflush(s.file);
    }
}

bool Log::OpenFile(const std::string& path) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    // The old file is closed by now, so a failed open leaves file logging off.
    s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
    return path.empty() || s.file != nullptr;
}

void Log::SetSink(std::function<void(LogLevel, std::string_view)> sink) {
    std::lock_guard lock(state().mutex);
    state().sink = std::move(sink);
}

void Log::SetQuiet(bool quiet) {
    std::lock_guard lock(state().mutex);
    state().quiet = quiet;
}

void Log::SetVerbose(bool verbose) {
    std::lock_guard lock(state().mutex);
    state().verbose = verbose;
}

void Debug::Log(std::string_view m) { engine::Log::Write(LogLevel::Info, m); }
void Debug::LogWarning(std::string_view m) { engine::Log::Write(LogLevel::Warning, m); }
void Debug::LogError(std::string_view m) { engine::Log::Write(LogLevel::Error, m); }

}  // namespace engine
