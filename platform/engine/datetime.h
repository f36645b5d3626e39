#pragma once
// Calendar time: instants as 100-nanosecond ticks since 0001-01-01 00:00:00, in UTC or local time,
// and spans between them. "Now" comes from the engine's injected wall clock.
#include <cstdint>
#include <string>

namespace engine {

struct TimeSpan {
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr int64_t TicksPerDay = 24 * TicksPerHour;

    int64_t ticks = 0;

    static constexpr TimeSpan FromSeconds(double s) { return {static_cast<int64_t>(s * TicksPerSecond)}; }
    static constexpr TimeSpan FromMinutes(double m) { return FromSeconds(m * 60); }
    static constexpr TimeSpan FromHours(double h) { return FromSeconds(h * 3600); }
    static constexpr TimeSpan FromDays(double d) { return FromSeconds(d * 86400); }

    // Totals; cast to an integer they give the whole units, truncated toward zero.
    constexpr double TotalSeconds() const { return static_cast<double>(ticks) / TicksPerSecond; }
    constexpr double TotalMinutes() const { return static_cast<double>(ticks) / TicksPerMinute; }
    constexpr double TotalHours() const { return static_cast<double>(ticks) / TicksPerHour; }
    constexpr double TotalDays() const { return static_cast<double>(ticks) / TicksPerDay; }
    // Components of the span (days, then the rest of the day), each keeping the span's sign.
    constexpr int Days() const { return static_cast<int>(ticks / TicksPerDay); }
    constexpr int Hours() const { return static_cast<int>((ticks / TicksPerHour) % 24); }
    constexpr int Minutes() const { return static_cast<int>((ticks / TicksPerMinute) % 60); }
    constexpr int Seconds() const { return static_cast<int>((ticks / TicksPerSecond) % 60); }

    constexpr TimeSpan operator+(TimeSpan o) const { return {ticks + o.ticks}; }
    constexpr TimeSpan operator-(TimeSpan o) const { return {ticks - o.ticks}; }
    constexpr TimeSpan operator-() const { return {-ticks}; }
    constexpr auto operator<=>(const TimeSpan&) const = default;
};

enum class DateTimeKind { Utc, Local };

struct DateTime {
    // Ticks of 1970-01-01 00:00:00.
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000LL;

    int64_t ticks = 0;  // in the clock of `kind`
    DateTimeKind kind = DateTimeKind::Utc;

    static DateTime Now();     // local time, from the engine's wall clock
    static DateTime UtcNow();  // UTC, from the engine's wall clock

    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;

    // Signed 64-bit code of the instant: UTC instants as plain ticks; local readings with the top bit
    // set and the low 62 bits holding the instant as UTC ticks. Decoding a local code gives local
    // time in the time zone in force when it is decoded.
    int64_t ToBinary() const;
    static DateTime FromBinary(int64_t code);

    // Calendar fields of this reading (in its own clock).
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    static DateTime FromCivil(int year, int month, int day, int hour, int minute, int second,
                              DateTimeKind kind = DateTimeKind::Utc);
    std::string ToIsoString() const;  // "2026-12-23T01:52:36" (+ "Z" for UTC)

    constexpr TimeSpan operator-(DateTime o) const { return {ticks - o.ticks}; }
    constexpr DateTime operator+(TimeSpan s) const { return {ticks + s.ticks, kind}; }
    constexpr DateTime operator-(TimeSpan s) const { return {ticks - s.ticks, kind}; }
    constexpr bool operator==(const DateTime&) const = default;
};

// The source of calendar time. The app uses the system clock and time zone; tests and headless runs
// use a virtual one.
class WallClock {
public:
    virtual ~WallClock() = default;
    virtual int64_t UtcNowTicks() = 0;
    // Offset of local time from UTC, in seconds, at the given UTC instant.
    virtual int64_t UtcOffsetSecondsAt(int64_t utcTicks) = 0;
    // Offset in force for a local reading (local ticks), in seconds.
    virtual int64_t UtcOffsetSecondsForLocal(int64_t localTicks) = 0;
};

}  // namespace engine
