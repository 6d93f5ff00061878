#pragma once
// How much grip a tyre gives for how much it slips: grip rises from nothing to a peak
// (extremum), falls to what a sliding tyre keeps (asymptote), and stays there. Values are
// fractions of the load on the wheel; stiffness scales the whole curve (a wet road, a
// handbrake-light rear end, a grippier compound).
#include "engine/core/Fields.h"

namespace veh {

struct SlipCurve {
  float extremumSlip = 0.15f;
  float extremumValue = 1.0f;
  float asymptoteSlip = 0.6f;
  float asymptoteValue = 0.75f;
  float stiffness = 1.0f;

  static void describeFields(eng::FieldList<SlipCurve>& f) {
    f.add("extremumSlip", &SlipCurve::extremumSlip, eng::Range::above(0));
    f.add("extremumValue", &SlipCurve::extremumValue, eng::Range::atLeast(0));
    f.add("asymptoteSlip", &SlipCurve::asymptoteSlip);
    f.add("asymptoteValue", &SlipCurve::asymptoteValue, eng::Range::atLeast(0));
    f.add("stiffness", &SlipCurve::stiffness, eng::Range::atLeast(0));
  }

  // Grip (a fraction of the load) at a slip of the given magnitude.
  float evaluate(float slip) const;
  // Empty when the fields fit together, else what is wrong (each field's own range is
  // checked as it is read).
  const char* problem() const;
};

}  // namespace veh
