#pragma once
// Thins the audio source on the same object: frequencies below the cutoff are cut, as from a
// small loudspeaker. OpenAL's filter is a shelf at a fixed reference frequency, so the cutoff
// and resonance become the shelf gain a resonant two-pole high-pass would have there.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace eng {

class HighPassFilter : public Component {
 public:
  float cutoffFrequency = 5000.0f;  // Hz
  float highpassResonanceQ = 1.0f;

  static void describeFields(FieldList<HighPassFilter>& f);

  // The gain of low frequencies, 0..1, as OpenAL's high-pass takes it.
  float lowFrequencyGain() const;
};

}  // namespace eng
