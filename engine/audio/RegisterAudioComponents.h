#pragma once
#include "engine/core/ComponentRegistry.h"

namespace eng {

// AudioSource, LowPassFilter and HighPassFilter under their class names.
void registerAudioComponents(ComponentRegistry& registry);

}  // namespace eng
