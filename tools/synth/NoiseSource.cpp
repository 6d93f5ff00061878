#include "NoiseSource.h"

NoiseSource::NoiseSource(std::uint64_t seed) : prng_(seed) {}

float NoiseSource::white() { return static_cast<float>(prng_.bipolar()); }

float NoiseSource::pink()
{
    // Paul Kellet's refined filter: a sum of one-pole low-passes approximating -3 dB/octave
    // within half a decibel across the audio band.
    const double w = prng_.bipolar();
    b0_ = 0.99886 * b0_ + w * 0.0555179;
    b1_ = 0.99332 * b1_ + w * 0.0750759;
    b2_ = 0.96900 * b2_ + w * 0.1538520;
    b3_ = 0.86650 * b3_ + w * 0.3104856;
    b4_ = 0.55000 * b4_ + w * 0.5329522;
    b5_ = -0.7616 * b5_ - w * 0.0168980;
    const double out = b0_ + b1_ + b2_ + b3_ + b4_ + b5_ + b6_ + w * 0.5362;
    b6_ = w * 0.115926;
    return static_cast<float>(out * 0.11);
}
