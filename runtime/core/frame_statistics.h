#pragma once
// Frame statistics over a whole run (--stats) and over the last second or so (the F3 overlay):
// frame times as a histogram of 0.1 ms steps (median and p95 without keeping every frame), frames
// over the 60 Hz budget, and the last frame's draw counts, GPU time and resident memory.
// Adding a frame allocates nothing.
#include <array>
#include <cstdint>
#include <string>

namespace engine {

struct FrameCounts {
    int drawCalls = 0;
    int shadowDrawCalls = 0;
    int triangles = 0;
    double gpuMs = -1;  // the driver's timer queries; below 0 where it reports none
};

class FrameStatistics {
public:
    static constexpr double kBudgetMs = 1000.0 / 60;

    void Add(double frameMs, const FrameCounts& counts);
    void Clear();

    long long frames() const { return frames_; }
    double MedianMs() const { return PercentileMs(0.5); }
    double P95Ms() const { return PercentileMs(0.95); }
    double PercentileMs(double fraction) const;
    long long framesOverBudget() const { return overBudget_; }
    double meanDrawCalls() const { return frames_ ? static_cast<double>(drawCalls_) / static_cast<double>(frames_) : 0; }
    double meanShadowDrawCalls() const { return frames_ ? static_cast<double>(shadowDrawCalls_) / static_cast<double>(frames_) : 0; }
    double meanTriangles() const { return frames_ ? static_cast<double>(triangles_) / static_cast<double>(frames_) : 0; }
    // Mean of the frames that had a GPU time; below 0 when none had.
    double meanGpuMs() const { return gpuFrames_ ? gpuMs_ / static_cast<double>(gpuFrames_) : -1; }
    const FrameCounts& last() const { return last_; }

    // "frames 600: median 9.1 ms, p95 11.0 ms, over 16.7 ms 3; draw calls 104 (shadow 20),
    //  triangles 27000; gpu 8.2 ms; resident 140 MB"
    std::string Summary(long residentMb) const;

private:
    static constexpr int kBuckets = 5000;  // 0.1 ms each: up to 500 ms; longer ones land in the last
    std::array<uint32_t, kBuckets> histogram_{};
    long long frames_ = 0, overBudget_ = 0, drawCalls_ = 0, shadowDrawCalls_ = 0, triangles_ = 0, gpuFrames_ = 0;
    double gpuMs_ = 0;
    FrameCounts last_;
};

// The process's resident memory (VmRSS), in megabytes; -1 where /proc does not say.
long ResidentMemoryMb();

}  // namespace engine
