#pragma once
// The two roundings the race books with. Both go through double so that a float total such as
// 12.5 keeps its exact value, and through std::nearbyint so that halves go to the even
// neighbour under the default rounding mode (std::round would send them away from zero).
//
// A whole number beyond the int range wraps like the 32-bit arithmetic of the balances: a
// plain cast of it would be undefined. A value that is not a number at all (a score broken by
// a fault upstream) books 0.
#include <cmath>
#include <cstdint>

namespace drift {

// value must be whole already.
inline int wrapToInt(double value) {
  if (!std::isfinite(value)) return 0;
  double low32 = std::fmod(value, 4294967296.0);  // exact, and within (-2^32, 2^32)
  return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::int64_t>(low32)));
}

inline int roundHalfToEven(float value) { return wrapToInt(std::nearbyint(static_cast<double>(value))); }

// Smallest integer not below the value: the score list never rounds a race down.
inline int roundUp(float value) { return wrapToInt(std::ceil(static_cast<double>(value))); }

// Toward zero: the finish pays whole coins only.
inline int roundTowardZero(float value) { return wrapToInt(std::trunc(static_cast<double>(value))); }

}  // namespace drift
