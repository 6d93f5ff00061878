#pragma once
// Makes a sound emitter on demand: a new object under the owner's "All Audio Sources"
// container, placed where the owner is, with an audio source set up for a one-off sound or a
// loop. The emitter belongs to the scene: it goes with its owner, or by itself once its clip
// has played when asked to.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <memory>
#include <string>

class Vexa_CreateAudioSource : public eng::Component {
 public:
  static constexpr const char* kContainerName = "All Audio Sources";
  static constexpr float kDopplerLevel = 0.5f;

  // Distances (0, 0) make a plain 2D sound; anything else a fully 3D one. With
  // destroyAfterFinished and no clip the emitter is removed at the end of this frame, and the
  // returned source must be treated as gone by then. Null only when there is no owner.
  static eng::AudioSource* NewAudioSource(eng::GameObject* go, const std::string& audioName, float minDistance,
                                          float maxDistance, float volume, std::shared_ptr<eng::AudioClip> audioClip,
                                          bool loop, bool playNow, bool destroyAfterFinished);
  // The same, with the output routed to audioMixer when one is given.
  static eng::AudioSource* NewAudioSource(std::shared_ptr<eng::AudioMixerGroup> audioMixer, eng::GameObject* go,
                                          const std::string& audioName, float minDistance, float maxDistance, float volume,
                                          std::shared_ptr<eng::AudioClip> audioClip, bool loop, bool playNow,
                                          bool destroyAfterFinished);

  // Filters on the source's own object; nothing happens without a source.
  static void NewHighPassFilter(eng::AudioSource* source, float cutoffFrequency, int resonanceLevel);
  static void NewLowPassFilter(eng::AudioSource* source, float cutoffFrequency);

 private:
  static eng::GameObject& containerOf(eng::GameObject& owner);
};
