/*
 * Enters the audio component types in the caller's registry; a further type needs its own line
 * here to be included.
 */
#include "engine/audio/RegisterAudioComponents.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/HighPassFilter.h"
#include "engine/audio/LowPassFilter.h"

namespace eng {

void registerAudioComponents(ComponentRegistry& registry) {
  registry.add<AudioSource>("AudioSource");
  registry.add<LowPassFilter>("LowPassFilter");
  registry.add<HighPassFilter>("HighPassFilter");
}

}  // namespace eng
