#pragma once
// What the window tests share: an X server (the one in $DISPLAY, or a private Xvfb started on first
// use and stopped at exit) and screenshots read back as pictures.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/math.h"

namespace testing_support {

class XServer {
public:
    static XServer& Get();
    bool available() const { return skipReason_.empty(); }
    const std::string& skipReason() const { return skipReason_; }
    ~XServer();

private:
    XServer();
    int pid_ = -1;
    std::string skipReason_;
};

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;

    // Mean colour (0..1) of a region given in fractions of the picture, y down.
    engine::Color Mean(float x0, float y0, float x1, float y1) const;
    size_t DistinctColours() const;
};

// Empty (width 0) when the file cannot be read.
Picture LoadPicture(const std::filesystem::path& file);
bool SavePicture(const std::filesystem::path& file, const Picture& picture);

}  // namespace testing_support
