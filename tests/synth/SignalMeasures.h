#pragma once

// Measurements shared by the synth tests: what a listener would check by ear, as numbers.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

#include "SampleBuffer.h"

namespace signal_measures {

inline std::vector<float> channel(const SampleBuffer& buffer, int c)
{
    std::vector<float> out(buffer.frames());
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = buffer.at(i, c);
    return out;
}

inline std::vector<float> sine(double hz, double sampleRate, std::size_t frames)
{
    std::vector<float> out(frames);
    for (std::size_t i = 0; i < frames; ++i)
        out[i] = static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / sampleRate));
    return out;
}

inline double rms(const std::vector<float>& x, std::size_t from = 0)
{
    double sum = 0.0;
    for (std::size_t i = from; i < x.size(); ++i)
        sum += static_cast<double>(x[i]) * x[i];
    return std::sqrt(sum / static_cast<double>(x.size() - from));
}

inline int risingZeroCrossings(const std::vector<float>& x)
{
    int count = 0;
    for (std::size_t i = 1; i < x.size(); ++i)
        if (x[i - 1] < 0.0f && x[i] >= 0.0f)
            ++count;
    return count;
}

inline double percentile99(std::vector<double> values)
{
    const auto at = values.begin() + static_cast<std::ptrdiff_t>(values.size() * 99 / 100);
    std::nth_element(values.begin(), at, values.end());
    return *at;
}

// The step from the last sample back to the first, and the bend (change of step) around the
// seam, against the steps and bends between neighbours inside the loop: a loop that clicks
// has a seam far outside that spread.
struct SeamMeasure {
    double seamStep;
    double typicalStep;  // 99th percentile inside the loop
    double seamBend;
    double typicalBend;
};

inline SeamMeasure seam(const std::vector<float>& x)
{
    const std::size_t n = x.size();
    auto at = [&](std::size_t i) { return static_cast<double>(x[i % n]); };
    std::vector<double> steps, bends;
    for (std::size_t i = 1; i + 1 < n; ++i) {
        steps.push_back(std::fabs(at(i) - at(i - 1)));
        bends.push_back(std::fabs(at(i + 1) - 2.0 * at(i) + at(i - 1)));
    }
    const double bendBefore = std::fabs(at(0) - 2.0 * at(n - 1) + at(n - 2));
    const double bendAfter = std::fabs(at(1) - 2.0 * at(0) + at(n - 1));
    return {std::fabs(at(0) - at(n - 1)), percentile99(steps), std::max(bendBefore, bendAfter),
            percentile99(bends)};
}

// Normalised correlation at one lag, treating x as a loop.
inline double circularCorrelation(const std::vector<float>& x, std::size_t lag)
{
    double cross = 0.0, energy = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        cross += static_cast<double>(x[i]) * x[(i + lag) % x.size()];
        energy += static_cast<double>(x[i]) * x[i];
    }
    return cross / energy;
}

inline double correlation(const std::vector<float>& a, const std::vector<float>& b)
{
    const std::size_t n = std::min(a.size(), b.size());
    double ab = 0.0, aa = 0.0, bb = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        ab += static_cast<double>(a[i]) * b[i];
        aa += static_cast<double>(a[i]) * a[i];
        bb += static_cast<double>(b[i]) * b[i];
    }
    return ab / std::sqrt(aa * bb);
}

}  // namespace signal_measures
