#pragma once
// Muffles the audio source on the same object: frequencies above the cutoff are cut, as
// behind a wall or under water. OpenAL's filter is a shelf at a fixed reference frequency, so
// the cutoff and resonance are turned into the shelf gain a resonant two-pole low-pass of
// that cutoff would have there.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace eng {

class LowPassFilter : public Component {
 public:
  float cutoffFrequency = 5000.0f;  // Hz
  float lowpassResonanceQ = 1.0f;

  static void describeFields(FieldList<LowPassFilter>& f);

  // The gain of high frequencies, 0..1, as OpenAL's low-pass takes it.
  float highFrequencyGain() const;
};

}  // namespace eng
