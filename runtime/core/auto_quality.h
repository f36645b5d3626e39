#pragma once
// The Auto preset's governor: fed the real length of every drawn frame, it picks Low, Medium or High
// from the frames of the first seconds and then steps down one level whenever a stretch of frames
// runs long. It steps up one level (never above High) once kUpStretches stretches in a row ran far
// under the budget; a level it had to leave again needs twice as many the next time, so it does not
// go back and forth. (With vsync frames show no headroom: it then only steps down.)
//
// Frames longer than kIgnoredFrame (a scene load, the window dragged) say nothing about drawing and
// are skipped, and so are the first kWarmupFrames after a start or a step (new buffers, first uploads).
#include <vector>

#include "platform/quality.h"

namespace engine {

class AutoQuality {
public:
    static constexpr double kBudget = 1.0 / 60;     // seconds a frame may take
    static constexpr double kLong = kBudget * 1.15; // a stretch whose median is longer runs long
    static constexpr double kPickSeconds = 2;       // frames measured before the first pick
    static constexpr double kWatchSeconds = 2;      // length of each stretch judged after that
    static constexpr double kRoomy = kBudget * 0.55; // a stretch whose median is shorter has room to spare
    static constexpr int kUpStretches = 3;           // roomy stretches in a row before a step up
    static constexpr double kIgnoredFrame = 0.25;
    static constexpr int kWarmupFrames = 10;

    AutoQuality() { samples_.reserve(512); }

    // One drawn frame of `seconds` real time.
    void Frame(double seconds);
    QualityPreset level() const { return level_; }
    bool picked() const { return picked_; }
    int stepsDown() const { return stepsDown_; }
    int stepsUp() const { return stepsUp_; }
    void Reset();

private:
    void StepTo(QualityPreset level);
    double Median();

    QualityPreset level_ = QualityPreset::High;
    bool picked_ = false;
    int stepsDown_ = 0, stepsUp_ = 0;
    int roomy_ = 0;           // roomy stretches in a row
    int upNeeds_ = kUpStretches;  // doubles each time a level stepped up to had to be left again
    bool cameUp_ = false;     // the current level was reached by a step up
    int warmup_ = kWarmupFrames;
    double measured_ = 0;
    std::vector<double> samples_;
};

}  // namespace engine
