/*
 * Computes the shelf gain from the current fields on each call; at resonance 1, 5000 Hz gives 1
 * and 2500 Hz about 0.28.
 */
#include "engine/audio/LowPassFilter.h"

#include "engine/audio/FilterResponse.h"

namespace eng {

void LowPassFilter::describeFields(FieldList<LowPassFilter>& f) {
  f.add("cutoffFrequency", &LowPassFilter::cutoffFrequency);
  f.add("lowpassResonanceQ", &LowPassFilter::lowpassResonanceQ);
}

float LowPassFilter::highFrequencyGain() const {
  return filter_response::lowPassGain(filter_response::kLowPassReferenceHz, cutoffFrequency, lowpassResonanceQ);
}

}  // namespace eng
