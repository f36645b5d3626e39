// The stored date-times: the decimal text of a signed 64-bit date code (DateTime::ToBinary).
#include <charconv>
#include <cstdint>
#include <cstdio>

#include "platform/engine/app.h"
#include "platform/engine/store.h"
#include "store/constants.h"

namespace quiver {
using engine::DateTime;
using engine::PlayerPrefs;

namespace {

constexpr uint64_t InstantBits = 0x3FFFFFFFFFFFFFFFULL;  // the low 62 bits of a code hold the instant
constexpr int64_t LastTick = 3'155'378'975'999'999'999LL;  // 9999-12-31 23:59:59.9999999

// The code in `text`, or nothing when it is not the whole text or names no instant of years 1-9999.
std::optional<int64_t> ParseCode(std::string_view text) {
    int64_t code = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), code);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    const uint64_t instant = code < 0 ? static_cast<uint64_t>(code) & InstantBits : static_cast<uint64_t>(code);
    if (instant > static_cast<uint64_t>(LastTick)) return std::nullopt;
    return code;
}

}  // namespace

std::optional<DateTime> Constants::GetDate(std::string_view key) {
    const std::string text = PlayerPrefs::GetString(key);
    if (text.empty() && !PlayerPrefs::HasKey(key)) return std::nullopt;
    if (const auto code = ParseCode(text)) return DateTime::FromBinary(*code);
    // Bad data must not stop the game: the readers go on as if nothing were stored.
    engine::Debug::LogWarning("Constants: " + std::string(key) + " holds \"" + text.substr(0, 40) +
                              "\", which is not a date code; treating it as not stored");
    return std::nullopt;
}

void Constants::SetDate(std::string_view key, DateTime value) {
    // Always the local form: the game takes differences between local readings.
    const int64_t code = value.ToLocalTime().ToBinary();
    char text[24];
    const auto result = std::to_chars(text, text + sizeof text, code);
    PlayerPrefs::SetString(key, std::string_view(text, static_cast<size_t>(result.ptr - text)));
}

std::optional<DateTime> Constants::GetTime() { return GetDate(SAVED_TIME); }
void Constants::SetTime(DateTime timeToSet) { SetDate(SAVED_TIME, timeToSet); }
std::optional<DateTime> Constants::GetSavedReadyToUnlockTime() { return GetDate(SAVED_READY_TO_UNLOCK_TIME); }
void Constants::SetSavedReadyToUnlockTime(DateTime timeToSet) { SetDate(SAVED_READY_TO_UNLOCK_TIME, timeToSet); }
std::optional<DateTime> Constants::GetDailyBonusLastTime() { return GetDate(DAILY_BONUS_LAST_TIME); }
void Constants::SetDailyBonusLastTime(DateTime value) { SetDate(DAILY_BONUS_LAST_TIME, value); }

}  // namespace quiver
