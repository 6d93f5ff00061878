#pragma once
// An automatic gearbox: shifts up near the top of the rev range, down when the revs sag,
// cuts the drive for a moment while it shifts, and selects reverse when the driver brakes
// at a standstill.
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
    f.add("gearRatios", &GearboxSettings::gearRatios);
    f.add("reverseRatio", &GearboxSettings::reverseRatio);
    f.add("finalDrive", &GearboxSettings::finalDrive);
    f.add("upshiftRPM", &GearboxSettings::upshiftRPM);
    f.add("downshiftRPM", &GearboxSettings::downshiftRPM);
    f.add("shiftTime", &GearboxSettings::shiftTime);
  }
  const char* problem() const;
};

class Gearbox {
 public:
  // Picks the gear for this step. roadRPM: the engine revs the car's speed along its nose
  // gives in the current gear. Not the driven wheels' revs: a wheelspinning launch would
  // shift up at once, and a shift into a higher gear would calm the spin and shift back.
  void update(const GearboxSettings& settings, float roadRPM, float forwardSpeed, float throttle, float brake, float dt);
  // Overall ratio from crank to wheel, signed (negative in reverse); 0 while shifting.
  float ratio(const GearboxSettings& settings) const;
  // Same, ignoring a shift under way: how the revs follow the wheels.
  float engagedRatio(const GearboxSettings& settings) const;
  bool isShifting() const { return shiftTimer_ > 0; }
  bool inReverse() const { return reverse_; }
  int gearIndex() const { return gear_; }  // 0 for first
  void reset() { *this = Gearbox{}; }

 private:
  int gear_ = 0;
  bool reverse_ = false;
  float shiftTimer_ = 0;
};

}  // namespace veh
