/*
 * Turns a frequency, a Q and, for peaking, a gain into normalised coefficients, then filters
 * samples one by one. The designs share one angle helper and the private constructor. Both buffer
 * methods go through the single-sample process, so state carries over between calls until reset.
 */
#include "Biquad.h"

#include <cmath>
#include <numbers>

namespace {

struct Angles {
    double cosW;
    double alpha;
};

// Needs a nonzero q and sample rate. At a quarter of the sample rate w is pi/2, giving cosW 0 and
// alpha 1/(2q).
Angles anglesFor(double sampleRate, double frequencyHz, double q)
{
    const double w = 2.0 * std::numbers::pi * frequencyHz / sampleRate;
    return {std::cos(w), std::sin(w) / (2.0 * q)};
}

}  // namespace

Biquad::Biquad(double b0, double b1, double b2, double a0, double a1, double a2)
    : b0_(b0 / a0), b1_(b1 / a0), b2_(b2 / a0), a1_(a1 / a0), a2_(a2 / a0)
{
}

Biquad Biquad::lowPass(double sampleRate, double cutoffHz, double q)
{
    const auto [c, alpha] = anglesFor(sampleRate, cutoffHz, q);
    return Biquad((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad Biquad::highPass(double sampleRate, double cutoffHz, double q)
{
    const auto [c, alpha] = anglesFor(sampleRate, cutoffHz, q);
    return Biquad((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad Biquad::bandPass(double sampleRate, double centreHz, double q)
{
    const auto [c, alpha] = anglesFor(sampleRate, centreHz, q);
    return Biquad(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad Biquad::peaking(double sampleRate, double centreHz, double q, double gainDb)
{
    const auto [c, alpha] = anglesFor(sampleRate, centreHz, q);
    // Divides by 40, not 20, because the gain at the centre is a squared: 6 dB gives a of about
    // 1.41 and a gain of about 2.
    const double a = std::pow(10.0, gainDb / 40.0);
    return Biquad(1 + alpha * a, -2 * c, 1 - alpha * a, 1 + alpha / a, -2 * c, 1 - alpha / a);
}

float Biquad::process(float x)
{
    // Transposed direct form II: two state values and good behaviour in floating point.
    const double y = b0_ * x + z1_;
    // Must come before the z2_ update, since it needs the previous sample's z2_.
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return static_cast<float>(y);
}

void Biquad::process(std::vector<float>& samples)
{
    for (float& s : samples)
        s = process(s);
}

void Biquad::processLoop(std::vector<float>& samples)
{
    // Works on copies and drops the results, so the second pass still reads the unfiltered input.
    for (float s : samples)
        process(s);
    process(samples);
}

void Biquad::reset() { z1_ = z2_ = 0.0; }
