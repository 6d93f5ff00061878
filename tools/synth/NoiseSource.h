#pragma once

#include <cstdint>

#include "Prng.h"

// White and pink noise from the project's own generator, so noise is the same every run.
class NoiseSource {
public:
    explicit NoiseSource(std::uint64_t seed);

    float white();
    // Pink noise (equal energy per octave) sounds like air and rumble rather than hiss; used
    // for whooshes and the engine's breath.
    float pink();

private:
    Prng prng_;
    double b0_ = 0, b1_ = 0, b2_ = 0, b3_ = 0, b4_ = 0, b5_ = 0, b6_ = 0;
};
