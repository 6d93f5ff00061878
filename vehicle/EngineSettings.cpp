#include "vehicle/EngineSettings.h"

namespace veh {

const char* EngineSettings::problem() const {
  if (!(minRPM > 0)) return "minRPM must be above 0";
  if (!(maxRPM > minRPM)) return "maxRPM must be above minRPM";
  if (!(peakTorqueRPM > minRPM && peakTorqueRPM <= maxRPM)) return "peakTorqueRPM must lie between minRPM and maxRPM";
  if (engineBraking < 0 || revResponse <= 0) return "engineBraking cannot be negative and revResponse must be above 0";
  return "";
}

}  // namespace veh
