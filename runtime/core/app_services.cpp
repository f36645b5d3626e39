#include "runtime/core/app_services.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <string>

#include "platform/engine/app.h"

extern char** environ;

namespace engine {

namespace {
// A page the game ships itself: a file:// address of a file inside the game's content, which a
// setting can name as well as the game can; no other local file is ever opened.
bool IsShippedPage(std::string_view url) {
    constexpr std::string_view scheme = "file://";
    if (url.substr(0, scheme.size()) != scheme) return false;
    std::error_code ec;
    const std::filesystem::path file = std::filesystem::weakly_canonical(std::string(url.substr(scheme.size())), ec);
    if (ec) return false;
    for (const std::string& dir : {Application::contentDirectory(), Application::generatedContentDirectory()}) {
        const std::filesystem::path root = std::filesystem::weakly_canonical(dir, ec);
        if (ec) continue;
        const auto [r, f] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
        if (r == root.end() && std::filesystem::is_regular_file(file, ec)) return true;
    }
    return false;
}
}  // namespace

bool IsOpenableAddress(std::string_view url) {
    for (char c : url)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    if (IsShippedPage(url)) return true;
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
        Debug::LogWarning("not opening \"" + std::string(url) + "\": only http, https and store addresses and the game's own pages are opened");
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
        Debug::LogWarning("not opening \"" + std::string(url) + "\": only http, https and store addresses and the game's own pages are opened");
        return;
    }
    openedUrls.emplace_back(url);
    Debug::Log("open address (recorded): " + std::string(url));
}

}  // namespace engine
