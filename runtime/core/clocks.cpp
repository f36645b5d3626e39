#include "runtime/core/clocks.h"

#include <ctime>

namespace engine {

double SystemFrameClock::NowSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - origin_).count();
}

double VirtualFrameClock::NowSeconds() {
    if (started_) now_ += step_;
    started_ = true;
    return now_;
}

int64_t SystemWallClock::UtcNowTicks() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return DateTime::UnixEpochTicks + static_cast<int64_t>(ts.tv_sec) * TimeSpan::TicksPerSecond + ts.tv_nsec / 100;
}

int64_t SystemWallClock::UtcOffsetSecondsAt(int64_t utcTicks) {
    const time_t t = static_cast<time_t>((utcTicks - DateTime::UnixEpochTicks) / TimeSpan::TicksPerSecond);
    tm local{};
    localtime_r(&t, &local);
    return local.tm_gmtoff;
}

int64_t SystemWallClock::UtcOffsetSecondsForLocal(int64_t localTicks) {
    // Treat the reading as UTC to get a first guess of the instant, then settle on the offset in
    // force at the instant that reading denotes.
    const int64_t guess = UtcOffsetSecondsAt(localTicks);
    return UtcOffsetSecondsAt(localTicks - guess * TimeSpan::TicksPerSecond);
}

}  // namespace engine
