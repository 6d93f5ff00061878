#pragma once
// The engine: a torque curve over a rev range, a rev limiter, engine braking with the
// throttle shut, and revs that follow the driven wheels through the gearbox (or climb
// freely when the clutch is out at a standstill, so the engine sound has something to do).
#include "engine/core/Fields.h"

namespace veh {

struct EngineSettings {
  float minRPM = 900.0f;         // idle
  float maxRPM = 7200.0f;        // rev limiter
  float peakTorqueRPM = 4600.0f; // where maxEngineTorque is delivered
  float engineBraking = 0.18f;   // fraction of the maximum torque that holds back with the throttle shut
  float revResponse = 8.0f;      // how fast free revs follow the throttle (1/s)

  static void describeFields(eng::FieldList<EngineSettings>& f) {
    f.add("minRPM", &EngineSettings::minRPM);
    f.add("maxRPM", &EngineSettings::maxRPM);
    f.add("peakTorqueRPM", &EngineSettings::peakTorqueRPM);
    f.add("engineBraking", &EngineSettings::engineBraking);
    f.add("revResponse", &EngineSettings::revResponse);
  }
  const char* problem() const;
};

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
