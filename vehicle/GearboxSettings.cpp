/*
 * Reports the first broken rule spanning the settings; the negated comparison also rejects NaN.
 */
#include "vehicle/GearboxSettings.h"

namespace veh {

const char* GearboxSettings::problem() const {
  if (gearRatios.empty()) return "gearRatios needs at least one gear";
  if (!(upshiftRPM > downshiftRPM)) return "upshiftRPM must be above downshiftRPM";
  return "";
}

}  // namespace veh
