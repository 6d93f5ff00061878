/*
 * Builds a positioned sound emitter below an owner object and returns its audio source. Both
 * NewAudioSource overloads end in the one that takes a mixer, which finds or makes the container,
 * creates the emitter, configures the source, starts it if asked and may schedule its removal. The
 * filter methods work afterwards on the source that was returned, adding a component to the same
 * emitter object.
 */
#include "options/Vexa_CreateAudioSource.h"

#include "engine/audio/HighPassFilter.h"
#include "engine/audio/LowPassFilter.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

eng::AudioSource* Vexa_CreateAudioSource::NewAudioSource(eng::GameObject* go, const std::string& audioName,
                                                         float minDistance, float maxDistance, float volume,
                                                         std::shared_ptr<eng::AudioClip> audioClip, bool loop,
                                                         bool playNow, bool destroyAfterFinished) {
  // The null first argument selects the mixer overload and means that no routing is set.
  return NewAudioSource(nullptr, go, audioName, minDistance, maxDistance, volume, std::move(audioClip), loop, playNow,
                        destroyAfterFinished);
}

eng::AudioSource* Vexa_CreateAudioSource::NewAudioSource(std::shared_ptr<eng::AudioMixerGroup> audioMixer,
                                                         eng::GameObject* go, const std::string& audioName,
                                                         float minDistance, float maxDistance, float volume,
                                                         std::shared_ptr<eng::AudioClip> audioClip, bool loop,
                                                         bool playNow, bool destroyAfterFinished) {
  if (!go) {
    eng::log::errorf("Vexa_CreateAudioSource: no owner for the sound \"{}\"; it is not made", audioName);
    return nullptr;
  }
  eng::Scene& scene = go->scene();
  // The emitter takes the sound's name and hangs under the shared container, not directly under
  // the owner.
  eng::GameObject& emitter = scene.createObject(audioName, &containerOf(*go));
  emitter.setPositionAndRotation(go->position(), go->rotation());

  auto& source = emitter.addComponent<eng::AudioSource>();
  if (audioMixer) source.setOutputAudioMixerGroup(std::move(audioMixer));
  source.setMinDistance(minDistance);
  source.setMaxDistance(maxDistance);
  source.setVolume(volume);
  // The clip is copied here and not moved, because its length is still needed below to time the
  // removal.
  source.setClip(audioClip);
  source.setLoop(loop);
  source.setDopplerLevel(kDopplerLevel);
  // Distances of 0 and 0 give a blend of 0, while 0 and 50 give 1; both must be exactly zero for a
  // 2D sound.
  source.setSpatialBlend(minDistance == 0.0f && maxDistance == 0.0f ? 0.0f : 1.0f);
  source.setPlayOnAwake(playNow);
  // Comes after the settings above, so playback starts with the right clip, volume and loop flag.
  if (playNow) source.play();

  if (destroyAfterFinished) {
    // The delay is the clip's length counted from this call, whatever loop and playNow say: a 3
    // second clip removes its emitter after 3 seconds.
    if (audioClip)
      scene.destroy(emitter, audioClip->length());
    else
      scene.destroy(emitter);
  }
  return &source;
}

// Returns the owner's existing container, or makes one on first use, so repeated sounds share it.
// A container already marked as destroyed is passed over, since a new emitter would be lost with
// it.
eng::GameObject& Vexa_CreateAudioSource::containerOf(eng::GameObject& owner) {
  for (auto& child : owner.children())
    if (child->name == kContainerName && !child->isDestroyed()) return *child;
  // Made at the owner's origin so that every emitter in it sits where the owner is.
  return owner.scene().createObject(kContainerName, &owner);
}

void Vexa_CreateAudioSource::NewHighPassFilter(eng::AudioSource* source, float cutoffFrequency, int resonanceLevel) {
  if (!source) return;
  auto& filter = source->gameObject().addComponent<eng::HighPassFilter>();
  filter.cutoffFrequency = cutoffFrequency;
  filter.highpassResonanceQ = float(resonanceLevel);
}

// Sets only the cutoff; the filter's other settings keep their defaults, whereas the high-pass
// version also sets the resonance.
void Vexa_CreateAudioSource::NewLowPassFilter(eng::AudioSource* source, float cutoffFrequency) {
  if (!source) return;
  source->gameObject().addComponent<eng::LowPassFilter>().cutoffFrequency = cutoffFrequency;
}
