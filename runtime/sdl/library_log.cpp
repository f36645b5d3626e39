/*
 * Redirects the messages SDL and ALSA print on their own into the engine's log, through two
 * callbacks installed once per process.
 */
#include "runtime/sdl/library_log.h"

#include <SDL.h>
#include <alsa/asoundlib.h>

#include <cstdarg>
#include <cstdio>
#include <string>

#include "runtime/core/log.h"

namespace engine {
namespace {

void FromSdl(void*, int, SDL_LogPriority priority, const char* message) {
    // Only SDL's error and critical priorities become warnings; an SDL warning ranks below error,
    // so it is logged as Debug.
    Log::Write(priority >= SDL_LOG_PRIORITY_ERROR ? LogLevel::Warning : LogLevel::Debug,
               std::string("SDL: ") + (message ? message : ""));
}

// SDL opens ALSA itself; the handler set here is the one that library instance uses.
void FromAlsa(const char* file, int line, const char*, int, const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    // Bounded by the buffer: a message longer than 511 characters is cut, still null-terminated.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    Log::Write(LogLevel::Debug, std::string("ALSA: ") + (file ? file : "") + ":" + std::to_string(line) + ": " + text);
}

}  // namespace

void RouteLibraryLogs() {
    static bool routed = false;
    // Both handlers are process-wide, so repeat calls return without installing them again.
    if (routed) return;
    routed = true;
    SDL_LogSetOutputFunction(FromSdl, nullptr);
    snd_lib_error_set_handler(FromAlsa);
}

}  // namespace engine
