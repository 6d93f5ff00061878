#pragma once
// The engine's rev range and character, as content sets it per car.
#include "engine/core/Fields.h"

namespace veh {

struct EngineSettings {
  float minRPM = 900.0f;         // idle
  float maxRPM = 7200.0f;        // rev limiter
  float peakTorqueRPM = 4600.0f; // where maxEngineTorque is delivered
  float engineBraking = 0.18f;   // fraction of the maximum torque that holds back with the throttle shut
  float revResponse = 8.0f;      // how fast free revs follow the throttle (1/s)

  static void describeFields(eng::FieldList<EngineSettings>& f) {
    f.add("minRPM", &EngineSettings::minRPM, eng::Range::above(0));
    f.add("maxRPM", &EngineSettings::maxRPM);
    f.add("peakTorqueRPM", &EngineSettings::peakTorqueRPM);
    f.add("engineBraking", &EngineSettings::engineBraking, eng::Range::atLeast(0));
    f.add("revResponse", &EngineSettings::revResponse, eng::Range::above(0));
  }
  // Empty when the fields fit together, else what is wrong (each field's own range is
  // checked as it is read).
  const char* problem() const;
};

}  // namespace veh
