#pragma once
// Gear ratios and shift points of an automatic gearbox, as content sets them per car.
#include "engine/core/Fields.h"

#include <vector>

namespace veh {

struct GearboxSettings {
  std::vector<float> gearRatios{3.30f, 2.15f, 1.58f, 1.24f, 1.00f, 0.84f};
  float reverseRatio = 3.2f;
  float finalDrive = 3.7f;
  float upshiftRPM = 6600.0f;
  float downshiftRPM = 3000.0f;
  float shiftTime = 0.2f;  // seconds without drive per shift

  static void describeFields(eng::FieldList<GearboxSettings>& f) {
    f.add("gearRatios", &GearboxSettings::gearRatios, eng::Range::above(0));
    f.add("reverseRatio", &GearboxSettings::reverseRatio, eng::Range::above(0));
    f.add("finalDrive", &GearboxSettings::finalDrive, eng::Range::above(0));
    f.add("upshiftRPM", &GearboxSettings::upshiftRPM);
    f.add("downshiftRPM", &GearboxSettings::downshiftRPM);
    f.add("shiftTime", &GearboxSettings::shiftTime, eng::Range::atLeast(0));
  }
  // Empty when the fields fit together, else what is wrong (each field's own range is
  // checked as it is read).
  const char* problem() const;
};

}  // namespace veh
