#pragma once
// The timekeeper: owns the power counter and refills it with wall-clock time (one bar every
// `PowerRefillTime` minutes, also while the app is paused or closed), runs the on-screen countdown
// to the next bar, keeps the time differences the daily bonus reads, and runs the countdown after
// which a newly reached chapter counts as ready. One for the whole run: it survives scene loads and
// a second copy destroys itself. Its routines wait in real time, so slow motion and pauses in the
// level scene do not slow them; texts are written only while the menu's economy manager exists.
#include "platform/engine.h"

namespace quiver {

class TimeManagement : public engine::Component {
public:
    static inline engine::Ref<TimeManagement> instance;

    int PowerRefillTime = 2;    // minutes per power bar
    int chapterUnlockTime = 2;  // seconds of the chapter unlock countdown

    engine::DateTime currentDate;            // now, at the last difference computation
    engine::DateTime chapterUnlockDateTime;  // SAVED_READY_TO_UNLOCK_TIME_
    engine::TimeSpan timeDifference;               // now - SAVED_TIME
    engine::TimeSpan bonusTimeDifference;          // now - DAILY_BONUS_LAST_TIME_ (the daily bonus reads it)
    engine::TimeSpan chapterUnlockTimeDifference;  // now - SAVED_READY_TO_UNLOCK_TIME_

    // Countdown to the next bar: `seconds` runs 60..1, 60 standing for a full minute.
    int minutes = 0, seconds = 0;
    int totalSeconds = 0;  // seconds of the running bar already spent, as last saved
    int chapterHours = 0, chapterMinutes = 0, chapterSeconds = 0;
    int currentUserPower = 8, maxUserPower = 8;
    bool chapterTimerOnce = false;  // a chapter countdown runs; cleared when it ends

    void Awake() override;
    void OnEnable() override;  // start-up, once per run
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    void RefreshData();
    void AddUserPowerBars(int barsToAdd, bool resetTimer);  // resetTimer has no effect
    void StartChapterCountdown();

    void GetTheTimeDifference();
    void CalculateSeconds();  // credit for the time away
    void RefreshTimeData();   // split into bars earned and the countdown
    void SetPreferences();    // save

    // "MM:SS" of the power countdown and "HH:MM:SS" of the chapter countdown, as shown.
    static std::string PowerTimerString(int minutes, int seconds);
    static std::string ChapterTimerString(int hours, int minutes, int seconds);

private:
    engine::Routine PowerTimer();
    engine::Routine ChapterTimer();
    engine::Routine StartChapterCountdownAfter(double realSeconds);
    void PowerTick();
    int RefillSeconds() const;
    bool duplicate_ = false;
    bool started_ = false;
};

}  // namespace quiver
