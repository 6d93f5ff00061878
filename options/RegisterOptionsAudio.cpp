/*
 * Registers the audio components by name and adds no actions, so this call makes none of their
 * methods available to scene events.
 */
#include "options/RegisterOptionsAudio.h"

#include "options/Vexa_CreateAudioSource.h"
#include "options/Vexa_PlaySound.h"
#include "options/Vexa_SoundtrackManager.h"

void registerOptionsAudioComponents(eng::ComponentRegistry& registry) {
  registry.add<Vexa_CreateAudioSource>("Vexa_CreateAudioSource");
  registry.add<Vexa_SoundtrackManager>("Vexa_SoundtrackManager");
  registry.add<Vexa_PlaySound>("Vexa_PlaySound");
}
