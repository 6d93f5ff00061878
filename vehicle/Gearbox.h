#pragma once
// An automatic gearbox: shifts up near the top of the rev range, down when the revs sag,
// cuts the drive for a moment while it shifts, and selects reverse when the driver brakes
// at a standstill.
#include "engine/core/Fields.h"
#include "vehicle/GearboxSettings.h"

#include <vector>

namespace veh {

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
