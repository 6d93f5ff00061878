#include "StateVariableFilter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

StateVariableFilter::StateVariableFilter(Mode mode, double sampleRate)
    : mode_(mode), sampleRate_(sampleRate)
{
}

void StateVariableFilter::tune(double cutoffHz, double resonance)
{
    tunedCutoff_ = cutoffHz;
    tunedResonance_ = resonance;
    // Keep the cutoff below Nyquist; tan() blows up at it.
    const double cutoff = std::clamp(cutoffHz, 10.0, sampleRate_ * 0.45);
    const double g = std::tan(std::numbers::pi * cutoff / sampleRate_);
    k_ = 1.0 / std::max(resonance, 0.05);
    a1_ = 1.0 / (1.0 + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
}

float StateVariableFilter::process(float x, double cutoffHz, double resonance)
{
    if (cutoffHz != tunedCutoff_ || resonance != tunedResonance_)
        tune(cutoffHz, resonance);
    const double k = k_, a1 = a1_, a2 = a2_, a3 = a3_;

    const double v3 = x - ic2_;
    const double v1 = a1 * ic1_ + a2 * v3;
    const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;

    switch (mode_) {
    case Mode::LowPass:
        return static_cast<float>(v2);
    case Mode::BandPass:
        // Scaled by k for unity gain at the centre, like the biquad band-pass: changing the
        // resonance then narrows the band without changing the level.
        return static_cast<float>(k * v1);
    case Mode::HighPass:
        return static_cast<float>(x - k * v1 - v2);
    }
    return 0.0f;
}

void StateVariableFilter::processLoop(std::vector<float>& samples, double cutoffHz, double resonance)
{
    for (float s : samples)
        process(s, cutoffHz, resonance);
    for (float& s : samples)
        s = process(s, cutoffHz, resonance);
}
