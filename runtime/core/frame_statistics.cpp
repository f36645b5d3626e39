/*
 * Folds each frame into running totals and a fixed array of time buckets, from which percentiles
 * are read later. Add does the counting, PercentileMs walks the buckets, and Summary prints
 * percentiles, means and a resident size its caller supplies. Clear starts a new span from zero.
 */
#include "runtime/core/frame_statistics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

namespace engine {

void FrameStatistics::Add(double frameMs, const FrameCounts& counts) {
    // A 9.13 ms frame lands in bucket 91; the clamp also puts a negative time in bucket 0.
    const int bucket = std::clamp(static_cast<int>(frameMs * 10), 0, kBuckets - 1);
    ++histogram_[static_cast<size_t>(bucket)];
    ++frames_;
    if (frameMs > kBudgetMs) ++overBudget_;
    drawCalls_ += counts.drawCalls;
    shadowDrawCalls_ += counts.shadowDrawCalls;
    triangles_ += counts.triangles;
    if (counts.gpuMs >= 0) {
        gpuMs_ += counts.gpuMs;
        ++gpuFrames_;
    }
    last_ = counts;
}

void FrameStatistics::Clear() { *this = {}; }

double FrameStatistics::PercentileMs(double fraction) const {
    if (frames_ == 0) return 0;
    // The frame at this rank, at the middle of its bucket.
    const auto rank = std::min(frames_ - 1, static_cast<long long>(std::floor(fraction * static_cast<double>(frames_))));
    // For ten frames the median rank is 5, so the walk stops in the bucket holding the sixth
    // shortest frame.
    long long seen = 0;
    for (int b = 0; b < kBuckets; ++b) {
        seen += histogram_[static_cast<size_t>(b)];
        if (seen > rank) return (b + 0.5) / 10;
    }
    return kBuckets / 10.0;
}

std::string FrameStatistics::Summary(long residentMb) const {
    char gpu[48] = "gpu time not reported";
    if (meanGpuMs() >= 0) std::snprintf(gpu, sizeof gpu, "gpu %.1f ms", meanGpuMs());
    char line[320];
    std::snprintf(line, sizeof line,
                  "frames %lld: median %.1f ms, p95 %.1f ms, over %.1f ms %lld; draw calls %.0f (shadow %.0f), triangles %.0f; "
                  "%s; resident %ld MB",
                  frames_, MedianMs(), P95Ms(), kBudgetMs, overBudget_, meanDrawCalls(), meanShadowDrawCalls(), meanTriangles(), gpu,
                  residentMb);
    return line;
}

long ResidentMemoryMb() {
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return -1;
    long pages = 0, resident = 0;
    const int read = std::fscanf(f, "%ld %ld", &pages, &resident);
    std::fclose(f);
    if (read != 2) return -1;
    // The page size becomes KB first: 35840 pages of 4 KB give 143360 KB, then 140 MB.
    return resident * (sysconf(_SC_PAGESIZE) / 1024) / 1024;
}

}  // namespace engine
