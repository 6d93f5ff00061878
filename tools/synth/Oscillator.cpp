#include "Oscillator.h"

#include <cmath>
#include <numbers>

namespace {

// PolyBLEP smooths the step of a saw or square across the two samples around it. Without it
// a saw at 1 kHz folds a haze of aliases down into the audible band.
double polyBlep(double t, double dt)
{
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

}  // namespace

Oscillator::Oscillator(Waveform waveform, double sampleRate, double startPhase)
    : waveform_(waveform), sampleRate_(sampleRate), phase_(startPhase - std::floor(startPhase))
{
}

float Oscillator::next(double frequencyHz)
{
    const double increment = frequencyHz / sampleRate_;
    float value = 0.0f;
    switch (waveform_) {
    case Waveform::Sine:
        value = static_cast<float>(std::sin(2.0 * std::numbers::pi * phase_));
        break;
    case Waveform::Triangle:
        // A triangle's harmonics fall with 1/n^2, so its aliasing stays inaudible without
        // correction.
        value = static_cast<float>(1.0 - 4.0 * std::fabs(phase_ - 0.5));
        break;
    case Waveform::Saw:
        value = sawBandLimited(increment);
        break;
    case Waveform::Square:
        value = squareBandLimited(increment);
        break;
    }
    phase_ += increment;
    phase_ -= std::floor(phase_);
    return value;
}

float Oscillator::sawBandLimited(double increment) const
{
    const double naive = 2.0 * phase_ - 1.0;
    return static_cast<float>(naive - polyBlep(phase_, increment));
}

float Oscillator::squareBandLimited(double increment) const
{
    const double naive = phase_ < 0.5 ? 1.0 : -1.0;
    double shifted = phase_ + 0.5;
    shifted -= std::floor(shifted);
    return static_cast<float>(naive + polyBlep(phase_, increment) - polyBlep(shifted, increment));
}
