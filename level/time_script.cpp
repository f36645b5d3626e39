/*
 * Three routines start together on enabling and share TimerVal, Stop and TimerText. Tick counts
 * down and rewrites the text each game second, TimeoutWatch looks for zero every half second and
 * fails the level, and Blink toggles the text. The text is fetched only in Start, so each use
 * tests it for null.
 */
#include "level/time_script.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "level/gameplay_script_handler.h"
#include "services/sound_manager.h"

namespace quiver {

using namespace engine;

namespace {

constexpr Color kLastSecondsColor{1, 0.15f, 0.1f, 1};

// At least two digits, the nearest whole number: 5 -> "05", 125 -> "125".
std::string TwoDigits(float v) {
    const long n = std::lround(v);
    char buf[24];
    // The sign is printed apart from the padded digits, so -5 gives "-05".
    std::snprintf(buf, sizeof buf, "%s%02ld", n < 0 ? "-" : "", std::labs(n));
    return buf;
}

}  // namespace

std::string TimeScript::PlainText(float value) {
    char buf[48];
    // Four decimals at most, with trailing zeros then cut: 90.5 gives "90.5" and 90 gives "90".
    std::snprintf(buf, sizeof buf, "%.4f", static_cast<double>(value));
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    // A tiny negative such as -0.00001 prints as "-0.0000" and is cut down to "-0".
    return s == "-0" ? "0" : s;
}

std::string TimeScript::MinutesSecondsText(float m, float s) { return TwoDigits(m) + ":" + TwoDigits(s); }

void TimeScript::OnEnable() {
    counter = 0;
    StartRoutine(Tick());
    StartRoutine(TimeoutWatch());
    StartRoutine(Blink());
}

void TimeScript::Start() {
    if (Gameplay_Script_Handler* g = Gameplay_Script_Handler::gsh.get()) TimerText = g->timerText;
    if (!TimerText) return;
    if (GameObject* panel = TimerText->gameObject()->parent(); panel && !panel->activeSelf()) panel->SetActive(true);
    TimerText->SetText(PlainText(TimerVal));
}

void TimeScript::Beep(bool isMute) {
    SoundManager* sm = SoundManager::instance.get();
    if (sm && sm->beep) sm->beepSound(isMute);
}

void TimeScript::HideTextPanel() {
    if (!TimerText) return;
    if (GameObject* panel = TimerText->gameObject()->parent()) panel->SetActive(false);
}

Routine TimeScript::Tick() {
    for (;;) {
        co_await WaitForSeconds(1);
        counter += 1;
        if (counter <= 2 && !Stop) Beep(false);  // two beeps mark the start
        if (!Stop) TimerVal -= 1;
        if (mm_ss) {
            // 119 seconds gives 1 and 59. Without floor, 1.98 would be rounded up to 2 when
            // worded.
            minutes = std::floor(TimerVal / 60);
            seconds = std::fmod(TimerVal, 60.f);
            if (!Stop && TimerText) TimerText->SetText(MinutesSecondsText(minutes, seconds));
        } else if (!Stop && TimerText) {
            TimerText->SetText(PlainText(TimerVal));
        }
        if (TimerVal < 5) {
            if (TimerText) TimerText->color = kLastSecondsColor;
            if (!Stop) Beep(false);
        }
    }
}

Routine TimeScript::TimeoutWatch() {
    for (;;) {
        if (TimerVal <= 0) {
            // Tick keeps looping after this; Stop is what freezes its value, text and beeps.
            Stop = true;
            Beep(true);
            if (Gameplay_Script_Handler* g = Gameplay_Script_Handler::gsh.get()) g->level_fail_dailoug(true);
            HideTextPanel();
            co_return;
        }
        co_await WaitForSeconds(0.5);
    }
}

Routine TimeScript::Blink() {
    for (;;) {
        co_await WaitForSeconds(0.5);
        // Toggles the text object alone, so blinking on after the timeout does not bring back the
        // hidden panel.
        if (TimerText) TimerText->gameObject()->SetActive(!TimerText->gameObject()->activeSelf());
    }
}

}  // namespace quiver
