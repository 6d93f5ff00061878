#pragma once

#include <cstdint>

// The synthesiser must write the same bytes on every run and every machine, so it carries its
// own generator instead of std::random distributions, whose output is left to the library.
class Prng {
public:
    explicit Prng(std::uint64_t seed);

    std::uint64_t nextU64();
    // Uniform in [0, 1).
    double uniform();
    // Uniform in [-1, 1): the natural range for an audio sample of white noise.
    double bipolar();
    double range(double low, double high);

private:
    std::uint64_t state_;
};
