/*
 * Chooses the gear once per update and turns it into a drive ratio. A change of direction is
 * tested first and ends the step; otherwise, in forward drive with no shift under way, the road
 * revs move the gear by one at most. A shift starts a timer, during which ratio() gives 0 but
 * engagedRatio() already gives the new gear.
 */
#include "vehicle/Gearbox.h"

#include <algorithm>

namespace veh {

namespace {
constexpr float kStandstill = 1.0f;  // m/s below which the driver's pedal may change direction
constexpr float kPedalDown = 0.1f;
}  // namespace

void Gearbox::update(const GearboxSettings& settings, float roadRPM, float forwardSpeed, float throttle, float brake,
                     float dt) {
  shiftTimer_ = std::max(0.0f, shiftTimer_ - dt);
  if (!reverse_ && brake > kPedalDown && throttle < kPedalDown && forwardSpeed < kStandstill) {
    reverse_ = true;
    gear_ = 0;
    return;
  }
  if (reverse_ && throttle > kPedalDown && forwardSpeed > -kStandstill) {
    reverse_ = false;
    gear_ = 0;
    return;
  }
  if (reverse_ || isShifting()) return;
  const int top = int(settings.gearRatios.size()) - 1;
  gear_ = std::min(gear_, top);
  if (roadRPM > settings.upshiftRPM && gear_ < top) {
    ++gear_;
    shiftTimer_ = settings.shiftTime;
  } else if (roadRPM < settings.downshiftRPM && gear_ > 0) {
    --gear_;
    // A downshift cuts drive for half as long: 0.1 s for a shiftTime of 0.2.
    shiftTimer_ = settings.shiftTime * 0.5f;
  }
}

float Gearbox::engagedRatio(const GearboxSettings& settings) const {
  if (reverse_) return -settings.reverseRatio * settings.finalDrive;
  int gear = std::clamp(gear_, 0, int(settings.gearRatios.size()) - 1);
  return settings.gearRatios.empty() ? 0.0f : settings.gearRatios[std::size_t(gear)] * settings.finalDrive;
}

float Gearbox::ratio(const GearboxSettings& settings) const { return isShifting() ? 0.0f : engagedRatio(settings); }

}  // namespace veh
