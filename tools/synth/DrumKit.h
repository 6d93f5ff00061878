#pragma once

#include <cstdint>
#include <vector>

#include "NoiseSource.h"

// Synthesised drum hits, each returned as a finished mono sound. Noise is drawn fresh for
// every hit, so repeated hats and snares differ slightly, as real ones do.
class DrumKit {
public:
    DrumKit(double sampleRate, std::uint64_t seed);

    // punch 0..1: how far the pitch drops; the lounge kick is soft, the club kick hard.
    std::vector<float> kick(double punch);
    std::vector<float> snare();
    std::vector<float> clap();
    std::vector<float> rim();
    std::vector<float> closedHat();
    std::vector<float> openHat();
    std::vector<float> shaker();
    std::vector<float> cymbal();

private:
    std::vector<float> metallicHat(double t60Seconds);
    std::size_t frames(double seconds) const;

    double sampleRate_;
    NoiseSource noise_;
};
