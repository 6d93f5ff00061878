#pragma once
// Angles brought within half a turn of zero, as std::remainder brings them, to the bit. Within
// half the divisor the remainder is the number itself, exactly, so only what lies beyond needs
// the (costly) call; nearly every angle a car's step wraps is already within a turn.
#include <glm/gtc/constants.hpp>

#include <cmath>

namespace veh {

inline float remainderOf(float a, float b) { return std::fabs(a) <= 0.5f * b ? a : std::remainder(a, b); }
inline float wrapAngle(float radians) { return remainderOf(radians, 2.0f * glm::pi<float>()); }

}  // namespace veh
