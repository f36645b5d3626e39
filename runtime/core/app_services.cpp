#include "runtime/core/app_services.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/engine/app.h"

extern char** environ;

namespace engine {

bool IsOpenableAddress(std::string_view url) {
    for (std::string_view scheme : {"https://", "http://", "market://", "appstore://"})
        if (url.size() > scheme.size() && url.substr(0, scheme.size()) == scheme) {
            // No control characters: the address goes to another program as one argument.
            for (char c : url)
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
            return true;
        }
    return false;
}

int ReadSystemMemoryMB(const char* path) {
    FILE* f = std::fopen(path, "r");
    if (!f) return 0;
    char line[256];
    long long kb = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "MemTotal: %lld kB", &kb) == 1) break;
    std::fclose(f);
    return static_cast<int>(kb / 1024);
}

void SystemAppServices::OpenURL(std::string_view url) {
    if (!IsOpenableAddress(url)) {
        Debug::LogWarning("not opening \"" + std::string(url) + "\": only http, https and store addresses are opened");
        return;
    }
    std::string arg(url);
    char prog[] = "xdg-open";
    char* argv[] = {prog, arg.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        Debug::LogWarning("could not start xdg-open for " + arg);
        return;
    }
    // xdg-open hands the address on and exits; reap finished ones without blocking the frame.
    children_.push_back(static_cast<int>(pid));
    std::erase_if(children_, [](int p) {
        int status = 0;
        return waitpid(p, &status, WNOHANG) != 0;
    });
}

SystemAppServices::~SystemAppServices() {
    for (int p : children_) {
        int status = 0;
        waitpid(p, &status, 0);
    }
}

void RecordingAppServices::OpenURL(std::string_view url) {
    if (!IsOpenableAddress(url)) {
        Debug::LogWarning("not opening \"" + std::string(url) + "\": only http, https and store addresses are opened");
        return;
    }
    openedUrls.emplace_back(url);
    Debug::Log("open address (recorded): " + std::string(url));
}

}  // namespace engine
