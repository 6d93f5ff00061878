/*
 * Computes the shelf gain from the current cutoff and resonance on each call; at resonance 1, a
 * 500 Hz cutoff gives about 0.28.
 */
#include "engine/audio/HighPassFilter.h"

#include "engine/audio/FilterResponse.h"

namespace eng {

void HighPassFilter::describeFields(FieldList<HighPassFilter>& f) {
  f.add("cutoffFrequency", &HighPassFilter::cutoffFrequency);
  f.add("highpassResonanceQ", &HighPassFilter::highpassResonanceQ);
}

float HighPassFilter::lowFrequencyGain() const {
  return filter_response::highPassGain(filter_response::kHighPassReferenceHz, cutoffFrequency, highpassResonanceQ);
}

}  // namespace eng
