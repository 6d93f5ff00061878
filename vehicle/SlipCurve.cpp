#include "vehicle/SlipCurve.h"

#include <cmath>

namespace veh {

namespace {
// Smooth rise and fall between two points of the curve, flat at both ends, so the grip has
// no kinks a driver would feel as a sudden snap.
float smoothBetween(float x, float x0, float y0, float x1, float y1) {
  float t = (x - x0) / (x1 - x0);
  t = t * t * (3.0f - 2.0f * t);
  return y0 + (y1 - y0) * t;
}
}  // namespace

float SlipCurve::evaluate(float slip) const {
  float s = std::fabs(slip);
  float grip;
  if (s >= asymptoteSlip) {
    grip = asymptoteValue;
  } else if (s >= extremumSlip) {
    grip = smoothBetween(s, extremumSlip, extremumValue, asymptoteSlip, asymptoteValue);
  } else {
    // Linear near zero: a tyre's force is proportional to small slips; easing into the peak.
    float t = s / extremumSlip;
    grip = extremumValue * t * (2.0f - t);
  }
  return grip * stiffness;
}

const char* SlipCurve::problem() const {
  if (!(asymptoteSlip > extremumSlip)) return "asymptoteSlip must be above extremumSlip";
  return "";
}

}  // namespace veh
