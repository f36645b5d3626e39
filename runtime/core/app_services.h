#pragma once
// What the app asks of the device: opening addresses, vibration, keeping the screen awake, memory.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AppServices {
public:
    virtual ~AppServices() = default;
    virtual void OpenURL(std::string_view url) = 0;
    virtual void Vibrate() = 0;
    virtual void SetKeepAwake(bool keepAwake) = 0;
    virtual int SystemMemoryMB() = 0;
};

// True for the addresses the game may hand to the system: http, https and app-store schemes, and
// file:// pages inside the game's own content (its privacy notice).
bool IsOpenableAddress(std::string_view url);
// MemTotal of /proc/meminfo in megabytes, or 0 when it cannot be read.
int ReadSystemMemoryMB(const char* meminfoPath = "/proc/meminfo");

// The desktop: xdg-open started with an argument vector (no shell), /proc/meminfo.
class SystemAppServices final : public AppServices {
public:
    ~SystemAppServices() override;
    void OpenURL(std::string_view url) override;
    void Vibrate() override {}
    void SetKeepAwake(bool keepAwake) override { keepAwake_ = keepAwake; }
    int SystemMemoryMB() override { return ReadSystemMemoryMB(); }
    bool keepAwake() const { return keepAwake_; }

private:
    bool keepAwake_ = false;
    std::vector<int> children_;  // xdg-open processes not yet reaped
};

// Headless runs and tests: every request is recorded (and logged), nothing leaves the process.
class RecordingAppServices final : public AppServices {
public:
    std::vector<std::string> openedUrls;
    int vibrations = 0;
    bool keepAwake = false;
    int memoryMB = 0;  // 0: the machine's own

    void OpenURL(std::string_view url) override;
    void Vibrate() override { ++vibrations; }
    void SetKeepAwake(bool k) override { keepAwake = k; }
    int SystemMemoryMB() override { return memoryMB > 0 ? memoryMB : ReadSystemMemoryMB(); }
};

}  // namespace engine
