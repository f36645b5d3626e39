/*
 * Provides an X display for window tests, and loads, saves and measures pictures. The first
 * XServer::Get keeps a DISPLAY that is already set, or starts Xvfb and exports the number it
 * reports, so call it before opening a window. A failed start leaves its reason in skipReason_.
 * Pictures are unpadded rows of three bytes per pixel.
 */
#include "tests/support/x_server.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

namespace testing_support {

XServer& XServer::Get() {
    static XServer server;
    return server;
}

XServer::~XServer() {
    // A failed fork leaves -1 here, and kill with -1 would signal every process this user may
    // reach.
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);  // Xvfb takes a while to go; wait so the display is free again
    }
}

XServer::XServer() {
    // An empty DISPLAY counts as none.
    if (const char* d = std::getenv("DISPLAY"); d && *d) return;
    std::string xvfb;
    for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"})
        if (access((std::string(dir) + "/Xvfb").c_str(), X_OK) == 0) xvfb = std::string(dir) + "/Xvfb";
    if (xvfb.empty()) {
        skipReason_ = "no display and no Xvfb (install xvfb to run the screenshot tests)";
        return;
    }
    int fds[2];
    if (pipe(fds) != 0) {
        skipReason_ = "cannot create a pipe for Xvfb";
        return;
    }
    pid_ = fork();
    if (pid_ == 0) {
        close(fds[0]);
        // The pipe is made without close-on-exec, so this descriptor stays open in Xvfb under the
        // same number.
        const std::string fd = std::to_string(fds[1]);
        // Room for the largest window a test opens (2560x1080, a 21:9 screen). -noreset: a test
        // that closes its window and opens another must not find the server resetting after its
        // last client left.
        execl(xvfb.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "2560x1440x24", "-nolisten", "tcp", "-noreset",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    // With this end left open, the read below would never see the end of the pipe if Xvfb died
    // early.
    close(fds[1]);
    // Xvfb writes the display number it took once it is ready.
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    // The pipe closed without a digit, as when execl fails.
    if (number.empty()) {
        skipReason_ = "Xvfb did not start";
        return;
    }
    setenv("DISPLAY", (":" + number).c_str(), 1);
}

// The corners are fractions of the size and must lie within 0 to 1, as nothing is clipped. In a
// picture 200 wide, 0.25 to 0.5 covers columns 50 to 99.
engine::Color Picture::Mean(float x0, float y0, float x1, float y1) const {
    double r = 0, g = 0, b = 0;
    int n = 0;
    for (int y = static_cast<int>(y0 * static_cast<float>(height)); y < static_cast<int>(y1 * static_cast<float>(height)); ++y)
        for (int x = static_cast<int>(x0 * static_cast<float>(width)); x < static_cast<int>(x1 * static_cast<float>(width)); ++x) {
            const uint8_t* p = &rgb[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3];
            r += p[0], g += p[1], b += p[2];
            ++n;
        }
    // An area without pixels gives black instead of a division by zero.
    const double k = 1.0 / (255.0 * std::max(n, 1));
    return {static_cast<float>(r * k), static_cast<float>(g * k), static_cast<float>(b * k)};
}

// Keeps the top five bits of each channel, so levels 8 to 15 count as one and slight shading adds
// few colours.
size_t Picture::DistinctColours() const {
    std::set<uint32_t> seen;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3)
        seen.insert(uint32_t(rgb[i] >> 3) << 10 | uint32_t(rgb[i + 1] >> 3) << 5 | (rgb[i + 2] >> 3));
    return seen.size();
}

Picture LoadPicture(const std::filesystem::path& file) {
    Picture p;
    int channels = 0;
    // The final 3 asks for three channels whatever the file holds.
    unsigned char* data = stbi_load(file.c_str(), &p.width, &p.height, &channels, 3);
    if (data) {
        p.rgb.assign(data, data + static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 3);
        stbi_image_free(data);
    } else {
        // A file that cannot be read gives an empty 0x0 picture.
        p.width = p.height = 0;
    }
    return p;
}

bool SavePicture(const std::filesystem::path& file, const Picture& p) {
    return stbi_write_png(file.c_str(), p.width, p.height, 3, p.rgb.data(), p.width * 3) != 0;
}

}  // namespace testing_support
