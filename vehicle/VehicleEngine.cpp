/*
 * Models engine speed and the torque it gives. update must run before torque, which relies on the
 * speed and running state it stored. While coupled, speed follows the driveline at once;
 * uncoupled, it drifts towards its target.
 */
#include "vehicle/VehicleEngine.h"

#include <algorithm>

namespace veh {

namespace {
// A slipping clutch lets the engine rev up to here when pulling away, so a standing start has torque.
constexpr float kLaunchRevFraction = 0.45f;
constexpr float kSpinDownPerSecond = 3000.0f;  // rpm lost per second once switched off
}  // namespace

void VehicleEngine::update(const EngineSettings& settings, bool running, float throttle, float drivelineRPM,
                           bool coupled, float dt) {
  running_ = running;
  if (!running) {
    rpm_ = std::max(0.0f, rpm_ - kSpinDownPerSecond * dt);
    return;
  }
  if (coupled) {
    // With 1000 minimum, 7000 maximum and full throttle this gives 3150 rpm, at half throttle
    // 2075.
    float launchRPM = settings.minRPM + throttle * (kLaunchRevFraction * settings.maxRPM - settings.minRPM);
    rpm_ = std::max({settings.minRPM, launchRPM, drivelineRPM});
  } else {
    float target = std::max(settings.minRPM, drivelineRPM);
    // The cap at 1 stops a long step from overshooting the target.
    rpm_ += (target - rpm_) * std::min(1.0f, settings.revResponse * dt);
  }
  rpm_ = std::min(rpm_, settings.maxRPM);
}

float VehicleEngine::torqueCurve(const EngineSettings& settings, float rpm) {
  if (rpm <= settings.peakTorqueRPM) {
    float x = std::clamp(rpm / settings.peakTorqueRPM, 0.0f, 1.0f);
    // Rises from 0.55 at standstill through 0.8875 at half the peak speed to 1 at the peak.
    return 0.55f + 0.45f * (1.0f - (1.0f - x) * (1.0f - x));
  }
  float above = (rpm - settings.peakTorqueRPM) / std::max(1.0f, settings.maxRPM - settings.peakTorqueRPM);
  return 1.0f - 0.3f * std::clamp(above, 0.0f, 1.0f);
}

float VehicleEngine::torque(const EngineSettings& settings, float maxEngineTorque, float throttle) const {
  if (!running_) return 0;
  if (atLimiter(settings)) return 0;
  if (throttle < 0.01f) {
    float revs = std::clamp((rpm_ - settings.minRPM) / (settings.maxRPM - settings.minRPM), 0.0f, 1.0f);
    // Negative torque slows the car, fading to nothing at minRPM.
    return -settings.engineBraking * maxEngineTorque * revs;
  }
  return throttle * maxEngineTorque * torqueCurve(settings, rpm_);
}

}  // namespace veh
