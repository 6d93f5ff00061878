#pragma once
// What a driver (the player's controls, a script or the autopilot) asks of a car this step.
namespace veh {

struct VehicleInput {
  float throttle = 0;   // 0 to 1
  float brake = 0;      // 0 to 1 (reverse when stopped)
  float steer = 0;      // -1 full left to 1 full right
  float handbrake = 0;  // 0 to 1
};

}  // namespace veh
