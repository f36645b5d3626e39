#pragma once
// The Auto preset's governor: fed the real length of every drawn frame, it picks Low, Medium or High
// from the frames of the first seconds and then steps down one level whenever a stretch of frames
// runs long. It never steps up again within a run: going back and forth would show.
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
    static constexpr double kIgnoredFrame = 0.25;
    static constexpr int kWarmupFrames = 10;

    AutoQuality() { samples_.reserve(512); }

    // One drawn frame of `seconds` real time.
    void Frame(double seconds);
    QualityPreset level() const { return level_; }
    bool picked() const { return picked_; }
    int stepsDown() const { return stepsDown_; }
    void Reset();

private:
    void StepTo(QualityPreset level);
    double Median();

    QualityPreset level_ = QualityPreset::High;
    bool picked_ = false;
    int stepsDown_ = 0;
    int warmup_ = kWarmupFrames;
    double measured_ = 0;
    std::vector<double> samples_;
};

}  // namespace engine
