/*
 * Converts between tick counts, calendar fields and a 64-bit stored form. Calendar work goes
 * through day numbers counted from 0001-01-01, with DaysFromCivil and CivilFromDays as each
 * other's inverse. Moving between UTC and local time asks the wall clock in the engine's context
 * for the offset, so those conversions need a clock installed, while FromCivil and the field
 * getters do not.
 */
#include <cstdio>
#include <stdexcept>

#include "platform/engine/datetime.h"
#include "runtime/core/context.h"

namespace engine {
namespace {

// The top bit marks a stored value as local time; the ticks themselves take the low 62 bits.
constexpr uint64_t LocalMask = 0x8000000000000000ULL;
constexpr uint64_t TicksMask = 0x3FFFFFFFFFFFFFFFULL;

// Days from 0001-01-01 in the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // January and February count as the end of the previous year, which puts the leap day last and
    // keeps the month formula regular.
    y -= m <= 2;
    // Eras are blocks of 400 years, or 146097 days. Division truncates toward zero, so negative
    // years are shifted first to round down.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the year counted from 1 March: 1 March gives 0, 1 April 31 and 1 January 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01 the shifted year is 1969, so era is 4, yoe 369, doy 306 and doe 135080;
    // 584388 + 135080 - 719468 gives 0. The next line moves the origin to year 1.
    const int64_t daysSince1970 = era * 146097 + static_cast<int64_t>(doe) - 719468;
    return daysSince1970 + DateTime::UnixEpochTicks / TimeSpan::TicksPerDay;
}

struct Civil {
    int year, month, day;
};
Civil CivilFromDays(int64_t days0001) {
    // Undoes DaysFromCivil step by step, first going back to days counted from a 1 March.
    int64_t z = days0001 - DateTime::UnixEpochTicks / TimeSpan::TicksPerDay + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out before dividing by 365; otherwise the last days of an era would
    // spill into a year too many.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Day 306 gives mp 10, so the month is 1 and the day 306 - 306 + 1 = 1: 1 January, for which
    // the return adds back the year.
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

WallClock& clock() {
    WallClock* c = detail::context().wallClock;
    if (!c) throw std::logic_error("DateTime: no wall clock is installed (the engine has not booted)");
    return *c;
}

}  // namespace

DateTime DateTime::UtcNow() { return {clock().UtcNowTicks(), DateTimeKind::Utc}; }

DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }

DateTime DateTime::ToLocalTime() const {
    // A reading that is already local must not have the offset added a second time.
    if (kind == DateTimeKind::Local) return *this;
    return {ticks + clock().UtcOffsetSecondsAt(ticks) * TimeSpan::TicksPerSecond, DateTimeKind::Local};
}

DateTime DateTime::ToUniversalTime() const {
    if (kind == DateTimeKind::Utc) return *this;
    // The offset is looked up by local reading here, not by instant as in ToLocalTime, because the
    // instant is what is being worked out.
    return {ticks - clock().UtcOffsetSecondsForLocal(ticks) * TimeSpan::TicksPerSecond, DateTimeKind::Utc};
}

int64_t DateTime::ToBinary() const {
    if (kind == DateTimeKind::Utc) return ticks;
    // Local times are stored as UTC ticks plus the flag, so the instant survives a change of time
    // zone between saving and loading.
    const uint64_t utc = static_cast<uint64_t>(ToUniversalTime().ticks) & TicksMask;
    return static_cast<int64_t>(utc | LocalMask);
}

DateTime DateTime::FromBinary(int64_t code) {
    const uint64_t bits = static_cast<uint64_t>(code);
    if ((bits & LocalMask) == 0) return {code, DateTimeKind::Utc};
    const DateTime utc{static_cast<int64_t>(bits & TicksMask), DateTimeKind::Utc};
    // The flag only says to show the instant as local time; the offset comes from the zone in
    // force when the value is read back.
    return utc.ToLocalTime();
}

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second, DateTimeKind k) {
    const int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    return {days * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
                second * TimeSpan::TicksPerSecond,
            k};
}

int DateTime::Year() const { return CivilFromDays(ticks / TimeSpan::TicksPerDay).year; }
int DateTime::Month() const { return CivilFromDays(ticks / TimeSpan::TicksPerDay).month; }
int DateTime::Day() const { return CivilFromDays(ticks / TimeSpan::TicksPerDay).day; }
int DateTime::Hour() const { return static_cast<int>((ticks / TimeSpan::TicksPerHour) % 24); }
int DateTime::Minute() const { return static_cast<int>((ticks / TimeSpan::TicksPerMinute) % 60); }
int DateTime::Second() const { return static_cast<int>((ticks / TimeSpan::TicksPerSecond) % 60); }

std::string DateTime::ToIsoString() const {
    char buf[40];
    // Only UTC gets a suffix; a local reading is written without any offset.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d%s", Year(), Month(), Day(), Hour(), Minute(),
                  Second(), kind == DateTimeKind::Utc ? "Z" : "");
    return buf;
}

}  // namespace engine
