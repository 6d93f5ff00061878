#pragma once
// How several input sources for one car combine: on each axis the source pushing hardest
// wins, so a script's held throttle, a pad's trigger and a key never add up past full and a
// resting stick never cancels a pressed key.
#include "vehicle/VehicleInput.h"

#include <cmath>
#include <initializer_list>

namespace veh {

inline float strongest(std::initializer_list<float> values) {
  float best = 0;
  for (float v : values)
    if (std::fabs(v) > std::fabs(best)) best = v;
  return best;
}

inline VehicleInput strongest(const VehicleInput& a, const VehicleInput& b) {
  return {strongest({a.throttle, b.throttle}), strongest({a.brake, b.brake}), strongest({a.steer, b.steer}),
          strongest({a.handbrake, b.handbrake})};
}

}  // namespace veh
