/*
 * Holds the settings as public members with defaults, filled through describeFields and handed out
 * by Instance as a pointer to const, so readers share one set of values without changing it.
 */
#pragma once
// General tuning: starting money, drift timings, sounds, mobile rendering switches.
#include "engine/audio/AudioClip.h"
#include "engine/core/Fields.h"

#include <memory>
#include <vector>

class Vexa_Settings {
 public:
  // Can be null; check before use, as Vexa_API does.
  static const Vexa_Settings* Instance();
  static std::shared_ptr<Vexa_Settings> loadAsset(eng::Assets& assets, const std::string& name);

  // Vexa_API.cpp repeats this default for when Instance gives null; change both together.
  int startCurrency = 10000;
  int startDiamonds = 0;
  int driftPointsMP = 1;
  float driftTime = 3.0f;
  bool resetDriftPointsAfterCollision = true;
  float minimumCollision = 5.0f;
  std::shared_ptr<eng::AudioClip> countingPointsAudioClip;
  std::shared_ptr<eng::AudioClip> labelSlideAudioClip;
  std::vector<std::shared_ptr<eng::AudioClip>> crashedAudioClips;
  std::shared_ptr<eng::AudioClip> mainMenuSoundtrack;
  std::shared_ptr<eng::AudioClip> gameplaySoundtrack;
  unsigned ignoreLayers = 0;
  bool disablePostProcessingOnMobile = true;
  bool disableAntiAliasingOnMobile = true;

  static void describeFields(eng::FieldList<Vexa_Settings>& f);
};
