#pragma once
// Plays one clip picked at random from a list, at a slightly varied pitch, so that repeated
// UI and animation sounds do not all sound the same. Bound to scene events.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

class Vexa_PlaySound : public eng::Component {
 public:
  eng::Ref<eng::AudioSource> source;
  std::vector<std::shared_ptr<eng::AudioClip>> sounds;
  glm::vec2 pitchRange{0.9f, 1.1f};  // (min, max)
  float volume = 1.0f;

  static void describeFields(eng::FieldList<Vexa_PlaySound>& f);

  void onCreated() override;
  // Picks a clip; an empty slot plays nothing. The pitch follows the time scale, so a slowed
  // game sounds slowed.
  void PlayCurrentSound();
};
