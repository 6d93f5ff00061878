#pragma once
// On a scene's camera: puts the stored graphics and volume options into effect. When created
// it picks the camera's post-processing and anti-aliasing from the settings asset's two
// mobile switches; when it first starts, and after every options change, it applies the
// stored draw distance (the main camera's far clip), master volume (the listener) and music
// volume (the soundtrack at half of it).
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"

class Vexa_QualitySettingsApplier : public eng::Component, public eng::SceneSingleton<Vexa_QualitySettingsApplier> {
 public:
  // The music never plays louder than this share of the stored music volume.
  static constexpr float kMusicShare = 0.5f;

  void onCreated() override;
  void onEnabled() override;
  void onDisabled() override;
  void onStart() override;

  void Check();
  void OptionsManager_OnOptionsChanged() { Check(); }

 private:
  void choosePostProcessingAndAntiAliasing();
  void logApplied() const;

  eng::Event<>::Id subscription_ = 0;
};
