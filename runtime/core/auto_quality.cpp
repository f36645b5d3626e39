#include "runtime/core/auto_quality.h"

#include <algorithm>

namespace engine {

void AutoQuality::Reset() {
    level_ = QualityPreset::High;
    picked_ = false;
    stepsDown_ = stepsUp_ = 0;
    roomy_ = 0;
    upNeeds_ = kUpStretches;
    cameUp_ = false;
    warmup_ = kWarmupFrames;
    measured_ = 0;
    samples_.clear();
}

double AutoQuality::Median() {
    auto mid = samples_.begin() + static_cast<std::ptrdiff_t>(samples_.size() / 2);
    std::nth_element(samples_.begin(), mid, samples_.end());
    return *mid;
}

void AutoQuality::StepTo(QualityPreset level) {
    const bool up = static_cast<int>(level) > static_cast<int>(level_);
    if (level != level_) ++(up ? stepsUp_ : stepsDown_);
    // Leaving a level that a step up had reached: the next step up waits twice as long.
    if (!up && cameUp_) upNeeds_ *= 2;
    cameUp_ = up;
    level_ = level;
    roomy_ = 0;
    warmup_ = kWarmupFrames;
}

void AutoQuality::Frame(double seconds) {
    if (seconds <= 0 || seconds > kIgnoredFrame) return;
    if (warmup_ > 0) {
        --warmup_;
        return;
    }
    if (samples_.size() < samples_.capacity()) samples_.push_back(seconds);
    measured_ += seconds;
    if (measured_ < (picked_ ? kWatchSeconds : kPickSeconds)) return;

    const double median = Median();
    samples_.clear();
    measured_ = 0;
    if (!picked_) {
        // The first pick may skip Medium: most of a frame's cost is pixels, and Low draws about
        // a third of High's.
        picked_ = true;
        if (median > kBudget * 2) StepTo(QualityPreset::Low);
        else if (median > kLong) StepTo(QualityPreset::Medium);
        return;
    }
    if (median > kLong) {
        if (level_ != QualityPreset::Low) StepTo(level_ == QualityPreset::High ? QualityPreset::Medium : QualityPreset::Low);
        roomy_ = 0;
        return;
    }
    roomy_ = median < kRoomy ? roomy_ + 1 : 0;
    if (roomy_ >= upNeeds_ && level_ != QualityPreset::High)
        StepTo(level_ == QualityPreset::Low ? QualityPreset::Medium : QualityPreset::High);
}

}  // namespace engine
