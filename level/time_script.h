#pragma once
// A level's countdown. It sits on the level's Enemies object; while enabled it takes one second off
// per second of game time, shows the time in the level's timer text, blinks it, beeps twice at the
// start and every second below five, and fails the level with the time-out text at zero.
#include <string>

#include "platform/engine.h"

namespace quiver {

class TimeScript : public engine::Component {
public:
    float TimerVal = 60;  // seconds left
    bool mm_ss = false;   // minutes and seconds instead of plain seconds
    bool Stop = false;    // frozen: no decrement, no display change, no beeps
    engine::Text* TimerText = nullptr;  // the controller's timer text, taken on the first frame
    float minutes = 0, seconds = 0;
    int counter = 0;      // ticks since the countdown was last enabled

    void OnEnable() override;
    void Start() override;

    // "59" for 59 s in plain mode, "02:05" for 125 s in minutes-and-seconds mode.
    static std::string PlainText(float value);
    static std::string MinutesSecondsText(float minutes, float seconds);

private:
    engine::Routine Tick();
    engine::Routine TimeoutWatch();
    engine::Routine Blink();
    void Beep(bool isMute);
    void HideTextPanel();
};

}  // namespace quiver
