#pragma once
// The engine: a torque curve over a rev range, a rev limiter, engine braking with the
// throttle shut, and revs that follow the driven wheels through the gearbox (or climb
// freely when the clutch is out at a standstill, so the engine sound has something to do).
#include "engine/core/Fields.h"
#include "vehicle/EngineSettings.h"

namespace veh {

class VehicleEngine {
 public:
  // Revs from the wheels' spin seen through the gearbox. While a shift is under way (coupled
  // false) the revs swing over to the new gear's instead of following at once.
  void update(const EngineSettings& settings, bool running, float throttle, float drivelineRPM, bool coupled, float dt);
  // Crank torque this step for the throttle and the revs (negative: engine braking).
  float torque(const EngineSettings& settings, float maxEngineTorque, float throttle) const;
  float rpm() const { return rpm_; }
  bool atLimiter(const EngineSettings& settings) const { return rpm_ >= settings.maxRPM - 1.0f; }

 private:
  static float torqueCurve(const EngineSettings& settings, float rpm);
  float rpm_ = 0;
  bool running_ = false;
};

}  // namespace veh
