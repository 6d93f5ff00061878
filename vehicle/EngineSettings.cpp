/*
 * Cross-checks the rev fields and returns the first mismatch found.
 */
#include "vehicle/EngineSettings.h"

namespace veh {

const char* EngineSettings::problem() const {
  // Negated comparisons make NaN fail too.
  if (!(maxRPM > minRPM)) return "maxRPM must be above minRPM";
  if (!(peakTorqueRPM > minRPM && peakTorqueRPM <= maxRPM)) return "peakTorqueRPM must lie between minRPM and maxRPM";
  return "";
}

}  // namespace veh
