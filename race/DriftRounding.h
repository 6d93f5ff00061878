#pragma once
// The two roundings the race books with. Both go through double so that a float total such as
// 12.5 keeps its exact value, and through std::nearbyint so that halves go to the even
// neighbour under the default rounding mode (std::round would send them away from zero).
#include <cmath>

namespace drift {

inline int roundHalfToEven(float value) { return static_cast<int>(std::nearbyint(static_cast<double>(value))); }

// Smallest integer not below the value: the score list never rounds a race down.
inline int roundUp(float value) { return static_cast<int>(std::ceil(value)); }

}  // namespace drift
