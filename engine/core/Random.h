#pragma once
// Seeded random numbers with results that do not depend on the standard library's
// distributions, so that a headless run repeats exactly on any machine.
#include <cstdint>

namespace eng {

class Random {
 public:
  explicit Random(std::uint64_t seed = 0x5eed) { setSeed(seed); }
  void setSeed(std::uint64_t seed) { state_ = seed ? seed : 0x9e3779b97f4a7c15ull; }
  // Where the sequence stands: setSeed(state()) later gives the same numbers from here on.
  std::uint64_t state() const { return state_; }

  std::uint64_t next() {  // xorshift64*
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545f4914f6cdd1dull;
  }
  // Uniform in [0, 1).
  float value() { return float(next() >> 40) / float(1u << 24); }
  // Uniform float in [min, max].
  float range(float min, float max) { return min + (max - min) * value(); }
  // Uniform int in [min, maxExclusive); min when the range is empty.
  int range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    return min + int(next() % std::uint64_t(maxExclusive - min));
  }

 private:
  std::uint64_t state_;
};

}  // namespace eng
