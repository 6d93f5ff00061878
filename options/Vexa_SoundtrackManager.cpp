/*
 * Holds one music source for the run and swaps its clip as scenes load. The first manager created
 * claims the shared reference; its watcher, registered with the engine at start, passes on each
 * scene load until the manager is destroyed.
 */
#include "options/Vexa_SoundtrackManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "profile/Vexa_Settings.h"

namespace {

// Null without settings, in which case the source is given no clip.
std::shared_ptr<eng::AudioClip> trackFor(int buildIndex) {
  const Vexa_Settings* settings = Vexa_Settings::Instance();
  if (!settings) return nullptr;
  return buildIndex == 0 ? settings->mainMenuSoundtrack : settings->gameplaySoundtrack;
}

}  // namespace

eng::Ref<Vexa_SoundtrackManager>& Vexa_SoundtrackManager::instance() {
  static eng::Ref<Vexa_SoundtrackManager> live;
  return live;
}

Vexa_SoundtrackManager* Vexa_SoundtrackManager::Instance() { return instance().get(); }

void Vexa_SoundtrackManager::onCreated() {
  Vexa_SoundtrackManager* existing = instance().get();
  if (existing && existing != this) {
    // Returns before claiming the reference or asking to be kept, so the first manager stays in
    // charge.
    scene().destroy(gameObject());
    return;
  }
  instance().reset(this);
  scene().keepOnLoad(gameObject());
  // Known from creation: a scene's option applier starts before this and sets its volume.
  audioSource.reset(gameObject().getComponent<eng::AudioSource>());
}

void Vexa_SoundtrackManager::onStart() {
  audioSource.reset(gameObject().getComponent<eng::AudioSource>());
  if (!audioSource) {
    eng::log::errorf("Vexa_SoundtrackManager on \"{}\" has no audio source; the game plays no music", gameObject().name);
    return;
  }
  // The race pause and the master volume both reach the music.
  audioSource->setIgnoreListenerPause(false);
  audioSource->setIgnoreListenerVolume(false);
  watchSceneLoads();
  // The menu track even when the run starts in another scene, until the next scene change.
  audioSource->setClip(trackFor(0));
  audioSource->play();
}

void Vexa_SoundtrackManager::onDestroyed() { stopWatching(); }

void Vexa_SoundtrackManager::SceneManager_activeSceneChanged(int, int newBuildIndex) {
  if (!audioSource) return;
  auto previous = audioSource->clip();
  audioSource->setClip(trackFor(newBuildIndex));
  // Going from build index 1 to 2 picks the gameplay track both times, so playback is not
  // restarted.
  if (audioSource->clip() == previous) return;
  audioSource->stop();
  audioSource->play();
}

void Vexa_SoundtrackManager::watchSceneLoads() {
  // Keeps a second call from registering another watcher.
  if (watcher_) return;
  eng::Engine& engine = scene().engine();
  // Starts from the current build index, so the first load reports the right scene as the one
  // left.
  watcher_ = std::make_unique<SceneWatcher>(*this, engine.scene().buildIndex());
  engine.addSystem(*watcher_);
}

void Vexa_SoundtrackManager::stopWatching() {
  if (!watcher_) return;
  // The engine was handed a reference to the watcher, so it has to be removed before it is freed.
  scene().engine().removeSystem(*watcher_);
  watcher_.reset();
}

void Vexa_SoundtrackManager::SceneWatcher::sceneLoaded() {
  int previous = buildIndex_;
  buildIndex_ = eng::engine().scene().buildIndex();
  manager_.SceneManager_activeSceneChanged(previous, buildIndex_);
}
