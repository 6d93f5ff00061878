#include "vehicle/GearboxSettings.h"

namespace veh {

const char* GearboxSettings::problem() const {
  if (gearRatios.empty()) return "gearRatios needs at least one gear";
  for (float r : gearRatios)
    if (!(r > 0)) return "every gear ratio must be above 0";
  if (!(reverseRatio > 0) || !(finalDrive > 0)) return "reverseRatio and finalDrive must be above 0";
  if (!(upshiftRPM > downshiftRPM)) return "upshiftRPM must be above downshiftRPM";
  if (shiftTime < 0) return "shiftTime cannot be negative";
  return "";
}

}  // namespace veh
