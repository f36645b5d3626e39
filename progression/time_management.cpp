/*
 * Refills the power meter from wall-clock time and counts down to the opening of the next chapter,
 * with two routines that step once per real second. SetPreferences saves a time stamp and the
 * seconds already spent on the running bar at pause and quit. On return, and once after start-up,
 * CalculateSeconds turns the time away into one total of seconds left, and RefreshTimeData, which
 * must follow it, splits that into bars earned and the minutes and seconds that PowerTick then
 * lowers. The chapter countdown keeps its own fields and reads its start from a stored stamp.
 */
#include "progression/time_management.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/engine/ui_null_safe.h"
#include "progression/economy_manager.h"
#include "progression/menu.h"
#include "store/constants.h"

namespace quiver {

using namespace engine;

namespace {

// Whole seconds of a span, truncated toward zero, kept well inside int range so that a clock set
// years off cannot overflow the countdown arithmetic.
int64_t WholeSeconds(TimeSpan span) { return span.ticks / TimeSpan::TicksPerSecond; }
// 2^30 is half the int range, so negating a clamped value or adding a bar's length to it still
// fits.
int ClampToCountdown(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, -(int64_t{1} << 30), int64_t{1} << 30)); }

// 7 gives "07" and 12 gives "12"; a negative number is left unpadded.
std::string TwoDigits(int v) { return v < 10 && v >= 0 ? "0" + std::to_string(v) : std::to_string(v); }
// Minutes and seconds of the countdowns: 60 stands for a full unit and shows as "00".
std::string CountdownUnit(int v) { return v == 60 ? "00" : v <= 9 && v >= 0 ? "0" + std::to_string(v) : std::to_string(v); }

}  // namespace

// The minutes go through TwoDigits, so only the seconds turn 60 into "00": (1, 60) shows as
// "01:00".
std::string TimeManagement::PowerTimerString(int m, int s) { return TwoDigits(m) + ":" + CountdownUnit(s); }

std::string TimeManagement::ChapterTimerString(int h, int m, int s) {
    return TwoDigits(h) + ":" + CountdownUnit(m) + ":" + CountdownUnit(s);
}

// The floor of one minute keeps the divisions by this value valid when PowerRefillTime is 0 or
// negative. The default of 2 gives 120.
int TimeManagement::RefillSeconds() const { return std::max(1, PowerRefillTime) * 60; }

void TimeManagement::Awake() {
    if (instance && instance.get() != this) {
        // The flag makes this copy's other callbacks return early, so it neither starts timers nor
        // saves its own default counters over those of the first.
        duplicate_ = true;
        Object::Destroy(gameObject());
        return;
    }
    instance = this;
    Object::DontDestroyOnLoad(gameObject());
}

void TimeManagement::OnEnable() {
    if (duplicate_ || started_) return;
    started_ = true;
    // PowerTimer waits a second before it calculates anything, so RefreshData below has loaded the
    // current and maximum power by then.
    StartRoutine(PowerTimer());
    if (Constants::GetNextChapter() <= 0) Constants::SetSavedReadyToUnlockTime(DateTime::Now());
    RefreshData();
    // A countdown was still pending when the game last closed. It resumes from the stored stamp,
    // so the time away counts.
    if (Constants::GetChapterTimerStart() == 1) {
        chapterTimerOnce = true;
        StartRoutine(StartChapterCountdownAfter(1));
    }
}

void TimeManagement::OnApplicationPause(bool paused) {
    if (duplicate_) return;
    if (paused) {
        SetPreferences();
    } else {
        // The order matters: the first call leaves the whole time left in `seconds`, the second
        // splits it. Splitting without calculating first would treat the displayed seconds as the
        // total.
        CalculateSeconds();
        RefreshTimeData();
    }
}

void TimeManagement::OnApplicationQuit() {
    if (!duplicate_) SetPreferences();
}

void TimeManagement::RefreshData() {
    const std::string running = Application::version();
    if (Constants::GetApplicationVersion() != running) {
        // Every app update refills the power.
        Constants::SetApplicationVersion(running);
        Constants::SetUserPower(Constants::GetMaxUserPower());
    }
    // Read after the version check, so a refill made there is picked up.
    currentUserPower = Constants::GetUserPower();
    maxUserPower = Constants::GetMaxUserPower();
    if (EconomyManager* econ = EconomyManager::instance.get())
        if (Image* filler = econ->economyUI.userPowerFiller)
            filler->fillAmount = maxUserPower > 0 ? static_cast<float>(currentUserPower) / static_cast<float>(maxUserPower) : 0.f;
}

void TimeManagement::AddUserPowerBars(int barsToAdd, bool /*resetTimer*/) {
    // Only the top is capped: 7 bars plus 3 with a maximum of 8 gives 8.
    currentUserPower = std::min(currentUserPower + barsToAdd, maxUserPower);
    if (EconomyManager* econ = EconomyManager::instance.get()) {
        // The animation is skipped when this addition fills the meter, and when power is taken
        // away.
        if (barsToAdd > 0 && currentUserPower < maxUserPower)
            if (Menu* menu = Menu::instance.get()) menu->PlayPowerAnimation();
        if (Image* filler = econ->economyUI.userPowerFiller)
            filler->fillAmount = maxUserPower > 0 ? static_cast<float>(currentUserPower) / static_cast<float>(maxUserPower) : 0.f;
        if (Text* battery = econ->economyUI.userPowerBatteryText) battery->SetText(std::to_string(currentUserPower));
    }
    // Stored before the check below, which reads the power back from the store.
    Constants::SetUserPower(currentUserPower);
    // A full meter closes the power dialog.
    if (Constants::GetUserPower() >= Constants::GetMaxUserPower())
        if (Menu* menu = Menu::instance.get(); menu && menu->UserPowerUI && menu->UserPowerUI->activeSelf())
            menu->ClosePowerDialog();
}

void TimeManagement::GetTheTimeDifference() {
    const DateTime now = DateTime::Now();
    currentDate = now;
    const auto saved = Constants::GetTime();
    // With no saved stamp the span is zero, so no time away is credited.
    timeDifference = saved ? now - *saved : TimeSpan{};
    const auto bonus = Constants::GetDailyBonusLastTime();
    bonusTimeDifference = bonus ? now - *bonus : TimeSpan{};
    // Stored at start-up or by the level scene before any difference is taken; a damaged stamp
    // counts as now.
    chapterUnlockDateTime = Constants::GetSavedReadyToUnlockTime().value_or(now);
    chapterUnlockTimeDifference = now - chapterUnlockDateTime;
}

// Leaves in `seconds` the total time left to the next bar, not yet split into minutes. Example
// with 2-minute bars: 300 seconds away with 30 already spent gives 120 - 300 - 30 = -210.
void TimeManagement::CalculateSeconds() {
    GetTheTimeDifference();
    const TimeSpan span = timeDifference;
    const auto wholeDays = static_cast<int64_t>(span.TotalDays());
    const auto wholeHours = static_cast<int64_t>(span.TotalHours());
    const auto wholeMinutes = static_cast<int64_t>(span.TotalMinutes());
    // Long absences fill the meter outright. With 8 bars of 2 minutes the limit is 16 minutes, so
    // 17 whole minutes fill it; an hour does so whatever the bar length.
    if (wholeDays >= 1 || wholeHours >= 1 || wholeMinutes > int64_t{maxUserPower} * std::max(1, PowerRefillTime)) {
        // Zero makes RefreshTimeData add one more bar, which the cap absorbs, and start a fresh
        // full countdown.
        seconds = 0;
        AddUserPowerBars(Constants::GetMaxUserPower(), false);
    } else {
        // Negative when more than the rest of the bar has passed; larger than a bar when the clock
        // was set backwards.
        seconds = ClampToCountdown(RefillSeconds() - WholeSeconds(span) - Constants::GetUserPowerSeconds());
    }
}

void TimeManagement::RefreshTimeData() {
    const int refill = RefillSeconds();
    const int perBar = std::max(1, PowerRefillTime);
    // Exactly no time left counts as a bar earned, as it would have been had the countdown run.
    if (seconds <= 0) {
        // One bar for reaching zero and one for each full refill beyond it. With -210 left and 120
        // per bar, k = 210 / 120 + 1 = 2, and -210 + 240 leaves 30 seconds.
        const int k = -seconds / refill + 1;
        seconds += k * refill;
        AddUserPowerBars(k, false);
    }
    // The remainder keeps the minutes below one bar even for an oversized total. An exact full bar
    // comes out as 0 here and is put back by the next line: 120 seconds become 2 minutes and 0
    // seconds.
    minutes = (seconds / 60) % perBar;
    if (minutes == 0) minutes = seconds % 60 == 0 ? perBar : 0;
    seconds %= 60;
}

// Saves the time spent on the running bar rather than the time left. At 01:50 of a 2-minute bar
// that is (2 - 1) * 60 - 50 = 10 seconds, which CalculateSeconds later subtracts.
void TimeManagement::SetPreferences() {
    Constants::SetTime(DateTime::Now());
    Constants::SetUserPower(currentUserPower);
    // A displayed ":00" (seconds 60) is the start of its minute, not a minute more.
    totalSeconds = (std::max(1, PowerRefillTime) - minutes) * 60 - (seconds == 60 ? 0 : seconds);
    Constants::SetUserPowerSeconds(totalSeconds);
    Constants::SetDailyBonusDontShowAgain(1);
    Constants::SetGoToNextLevel(0);
}

Routine TimeManagement::PowerTimer() {
    co_await WaitForSecondsRealtime(1);
    CalculateSeconds();
    RefreshTimeData();
    for (;;) {
        // Looked up again on each pass, because the economy manager that holds the text may come
        // and go while this routine keeps running.
        Text* timerText = nullptr;
        if (EconomyManager* econ = EconomyManager::instance.get()) timerText = econ->economyUI.powerTimerText;
        if (currentUserPower >= maxUserPower) {
            // No counting while the meter is full.
            if (timerText && timerText->text != "00:00") timerText->SetText("00:00");
            // Waits a frame rather than a second, so counting resumes promptly once power is
            // spent, from where it stood.
            co_await NextFrame{};
            continue;
        }
        SetText(timerText, PowerTimerString(minutes, seconds));
        co_await WaitForSecondsRealtime(1);
        PowerTick();
    }
}

// Takes one second off. From 01:01 it goes to minute 1 with seconds 60, shown as "01:00", then to
// 00:59.
void TimeManagement::PowerTick() {
    const int m = minutes, s = seconds;
    const int perBar = std::max(1, PowerRefillTime);
    seconds = s - 1;
    // Minute 0 with seconds 60 is the displayed "00:00". The bar is earned on the tick after it,
    // which already belongs to the next bar, hence 59.
    if (s == 60 && m == 0) {
        AddUserPowerBars(1, false);
        minutes = perBar - 1;
        seconds = 59;
    } else if (m == perBar && s == 0) {
        // A fresh bar is held as full minutes and 0 seconds, so its first tick has to borrow a
        // minute: 02:00 becomes 01:59.
        minutes = perBar - 1;
        seconds = 59;
    } else if (s - 1 <= 0) {
        seconds = 60;
    } else if (s == 60) {
        minutes = m - 1;
    }
}

// Each call starts another ChapterTimer without looking at chapterTimerOnce. Call it only while no
// countdown runs, since two would both step the same fields.
void TimeManagement::StartChapterCountdown() {
    const DateTime now = DateTime::Now();
    chapterUnlockDateTime = Constants::GetSavedReadyToUnlockTime().value_or(now);
    chapterUnlockTimeDifference = now - chapterUnlockDateTime;
    StartRoutine(ChapterTimer());
}

Routine TimeManagement::StartChapterCountdownAfter(double realSeconds) {
    co_await WaitForSecondsRealtime(realSeconds);
    StartChapterCountdown();
}

Routine TimeManagement::ChapterTimer() {
    const int c = Constants::GetNextChapter();
    // Division truncates toward zero, so an overdue countdown keeps its minus sign in at least one
    // part: -5 gives seconds -5, and -60 gives seconds 0 but minutes -1. That is why the loop
    // tests all three.
    const int64_t r = int64_t{chapterUnlockTime} - WholeSeconds(chapterUnlockTimeDifference);
    chapterSeconds = ClampToCountdown(r % 60);
    chapterMinutes = ClampToCountdown((r / 60) % 60);
    chapterHours = ClampToCountdown(r / 3600);
    for (;;) {
        if (chapterHours < 0 || chapterMinutes < 0 || chapterSeconds < 0) {
            // Time is up. The pending flag is cleared before the level selection is refreshed, so
            // the refresh already shows the chapter open.
            Constants::SetChapterReadyToUnlock(c, 1);
            Constants::SetChapterTimerStart(0);
            // The next chapter reached in this run counts down at the next menu start, not only
            // after a restart of the game.
            chapterTimerOnce = false;
            if (EconomyManager* econ = EconomyManager::instance.get()) {
                econ->DataRefreshManager();
                econ->RefreshLevelCardData();
                if (Menu* menu = Menu::instance.get(); menu && menu->LevelSelection && menu->LevelSelection->activeSelf())
                    menu->GoToLevelSelection();
            }
            co_return;
        }
        if (EconomyManager* econ = EconomyManager::instance.get()) {
            const auto& chapters = econ->chaptersList;
            // The stored chapter number may lie outside the list; then no text is written and the
            // countdown goes on.
            const Chapter* chapter = c >= 0 && c < static_cast<int>(chapters.size()) ? chapters[static_cast<size_t>(c)].get() : nullptr;
            if (chapter && !chapter->isComingSoon) {
                const Chapter* previous = c > 0 ? chapters[static_cast<size_t>(c - 1)].get() : nullptr;
                if (previous && previous->starsEarned >= chapter->starsRequired) {
                    const auto& timers = econ->economyUI.chapterTimerText;
                    if (c < static_cast<int>(timers.size()) && timers[static_cast<size_t>(c)])
                        timers[static_cast<size_t>(c)]->SetText("THIS CHAPTER WILL BE UNLOCKED AFTER\n" +
                                                               ChapterTimerString(chapterHours, chapterMinutes, chapterSeconds));
                } else {
                    // The previous chapter no longer holds enough stars.
                    if (GameObject* locked = chapter->chapterLockedUIObject)
                        if (GameObject* label = locked->GetChild(0))
                            if (Text* t = label->GetComponent<Text>())
                                t->SetText("UNLOCK THIS CHAPTER BY EARNING ATLEAST " + std::to_string(chapter->starsRequired) +
                                           " STARS IN THE PREVIOUS CHAPTER.");
                    chapterTimerOnce = false;  // the menu starts it again when it next opens
                    co_return;
                }
            }
        }
        co_await WaitForSecondsRealtime(1);
        // Seconds and minutes use 60 for zero, and a borrow happens on reaching 59. From 00:00:02
        // the display passes 00:00:01 and 00:00:00; the next tick gives seconds 59, minutes 59 and
        // hours -1, which ends the loop.
        chapterSeconds -= 1;
        bool minuteDown = false;
        if (chapterSeconds <= 0) {
            chapterSeconds = 60;
        } else if (chapterSeconds == 59) {
            chapterMinutes -= 1;
            minuteDown = true;
        }
        if (chapterMinutes <= 0)
            chapterMinutes = 60;
        else if (chapterMinutes == 59 && minuteDown)
            chapterHours -= 1;
    }
}

}  // namespace quiver
