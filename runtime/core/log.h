#pragma once
// Where log lines go: stderr and, when the app opens one, a log file. Tests can capture lines.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Debug: the libraries' own chatter (SDL, ALSA): the log file always has it, stderr only when verbose.
enum class LogLevel { Debug, Info, Warning, Error };

class Log {
public:
    static void Write(LogLevel level, std::string_view message);
    // Also append every line to this file (opened for appending); empty closes it.
    static bool OpenFile(const std::string& path);
    // Replaces stderr output (tests); an empty function restores it.
    static void SetSink(std::function<void(LogLevel, std::string_view)> sink);
    static void SetQuiet(bool quiet);  // drop Info lines from stderr
    static void SetVerbose(bool verbose);  // also show Debug lines on stderr
};

}  // namespace engine
