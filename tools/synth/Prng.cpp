#include "Prng.h"

Prng::Prng(std::uint64_t seed) : state_(seed) {}

// SplitMix64: tiny, passes the usual statistical batteries, and any seed (even 0) is fine,
// which matters because recipes derive seeds from small integers.
std::uint64_t Prng::nextU64()
{
    state_ += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double Prng::uniform()
{
    // The top 53 bits fill a double's mantissa exactly, so the result never rounds up to 1.
    return static_cast<double>(nextU64() >> 11) * 0x1.0p-53;
}

double Prng::bipolar() { return uniform() * 2.0 - 1.0; }

double Prng::range(double low, double high) { return low + (high - low) * uniform(); }
