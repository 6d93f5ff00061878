#pragma once
// The music of the whole run: one manager, kept across scene loads, playing the main-menu
// track in the main menu (build index 0) and the gameplay track everywhere else. A track
// starts over only when the track changes, so going from one race to the next keeps the
// music running. A manager placed in a later scene finds the first one alive and removes
// itself, so the menu never plays its music twice.
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"

#include <memory>

class Vexa_SoundtrackManager : public eng::Component {
 public:
  static Vexa_SoundtrackManager* Instance();

  eng::Ref<eng::AudioSource> audioSource;  // the music source on this object

  void onCreated() override;
  void onStart() override;
  void onDestroyed() override;

  // Called after every scene load with the build index the run left and the one it entered.
  void SceneManager_activeSceneChanged(int previousBuildIndex, int newBuildIndex);

 private:
  // Tells the manager about scene loads; an engine system because those are where the engine
  // announces them to any number of listeners.
  class SceneWatcher : public eng::EngineSystem {
   public:
    explicit SceneWatcher(Vexa_SoundtrackManager& manager, int buildIndex) : manager_(manager), buildIndex_(buildIndex) {}
    void sceneLoaded() override;

   private:
    Vexa_SoundtrackManager& manager_;
    int buildIndex_;
  };

  static eng::Ref<Vexa_SoundtrackManager>& instance();
  void watchSceneLoads();
  void stopWatching();

  std::unique_ptr<SceneWatcher> watcher_;
};
