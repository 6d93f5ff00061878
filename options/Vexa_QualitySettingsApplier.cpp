/*
 * Reads the stored options and pushes them into the main camera, the audio listener and the
 * soundtrack, keeping no copies of its own. Start-up and later changes share one path, Check,
 * which the options event calls while the component is enabled. The camera's post-processing and
 * anti-aliasing are decided separately, once, at creation.
 */
#include "options/Vexa_QualitySettingsApplier.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PrefsStore.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "options/Vexa_OptionsManager.h"
#include "options/Vexa_SoundtrackManager.h"
#include "profile/Vexa_Settings.h"
#include "vehicle/MobileControllerSettings.h"

void Vexa_QualitySettingsApplier::onCreated() { choosePostProcessingAndAntiAliasing(); }

// Made once per applier: a switch left clear keeps the camera as the scene set it up.
void Vexa_QualitySettingsApplier::choosePostProcessingAndAntiAliasing() {
  // The camera on this object, whereas Check works on the scene's main camera.
  eng::Camera* camera = gameObject().getComponent<eng::Camera>();
  if (!camera) {
    eng::log::warningf("Vexa_QualitySettingsApplier on \"{}\": no Camera on the object to set up", gameObject().path());
    return;
  }
  const Vexa_Settings* settings = Vexa_Settings::Instance();
  if (!settings) return;
  bool mobile = veh::MobileControllerSettings::mobileControlsEnabled();
  // A set switch decides both ways: off on mobile, and on elsewhere even if the scene had it off.
  if (settings->disablePostProcessingOnMobile) camera->postProcessing = !mobile;
  if (settings->disableAntiAliasingOnMobile) camera->antiAliasing = mobile ? eng::AntiAliasing::None : eng::AntiAliasing::FXAA;
}

void Vexa_QualitySettingsApplier::onEnabled() {
  // The handler captures this and the event is static, so the subscription must end in onDisabled
  // or it could call a component that is gone.
  subscription_ = Vexa_OptionsManager::OnOptionsChanged.subscribe([this] { OptionsManager_OnOptionsChanged(); });
}

void Vexa_QualitySettingsApplier::onDisabled() {
  Vexa_OptionsManager::OnOptionsChanged.unsubscribe(subscription_);
  subscription_ = 0;
}

void Vexa_QualitySettingsApplier::onStart() {
  Check();
  logApplied();
}

void Vexa_QualitySettingsApplier::Check() {
  eng::PrefsStore& prefs = eng::activePrefs();
  // A scene without a camera has nothing to clip; the volumes still apply.
  if (eng::Camera* camera = eng::Camera::main()) camera->farClip = float(prefs.getInt("DrawDistance", 300));
  eng::AudioListener::setVolume(prefs.getFloat("MasterVolume", 1.0f));
  Vexa_SoundtrackManager* soundtrack = Vexa_SoundtrackManager::Instance();
  // Comes last because it may return early: without a soundtrack, the draw distance and master
  // volume are already applied.
  if (!soundtrack || !soundtrack->audioSource) return;
  // A stored 0.8 plays at 0.4.
  soundtrack->audioSource->setVolume(prefs.getFloat("MusicVolume", 1.0f) * kMusicShare);
}

// What a run plays with, read back from where it took effect: tests and players' reports
// both rely on this line.
void Vexa_QualitySettingsApplier::logApplied() const {
  const eng::Camera* camera = eng::Camera::main();
  const Vexa_SoundtrackManager* soundtrack = Vexa_SoundtrackManager::Instance();
  // -1 in the log means there is no music source, which tells it apart from music turned down to
  // 0.
  float music = soundtrack && soundtrack->audioSource ? soundtrack->audioSource->volume() : -1.0f;
  int level = eng::QualitySettings::level();
  eng::log::infof("options: quality {} ({}), draw distance {:.0f}, master volume {:.3g}, music volume {:.3g}",
                  level, eng::QualitySettings::levelName(level), camera ? camera->farClip : -1.0f,
                  eng::AudioListener::volume(), music);
}
