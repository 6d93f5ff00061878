#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {

AudioSystem::AudioSystem(Engine& engine, Options options) : engine_(engine) {
  AudioListener::resetToDefaults();
  openOutput(options);
  engine_.addSystem(*this);
}

AudioSystem::~AudioSystem() {
  engine_.removeSystem(*this);
  // Sources outliving the system (kept objects of a test's engine) go silent; their clocks go on.
  device_.reset();
}

void AudioSystem::openOutput(const Options& options) {
  switch (options.output) {
    case Output::Default: device_ = AudioDevice::openDefault(); break;
    case Output::Loopback: device_ = AudioDevice::openLoopback(options.loopbackSampleRate); break;
    case Output::None: log::info("Audio: no output device; sound runs silently"); break;
  }
}

void AudioSystem::afterLateUpdate() {
  const Time& time = engine_.time();
  followListener(time.deltaTime());
  AudioSource::updateAll(time.unscaledDeltaTime(), time.deltaTime());
}

void AudioSystem::sceneLoaded() {
  // The new scene brings its own camera; a velocity across the jump would be a false Doppler shift.
  listenerObject_.reset();
  hasListenerPosition_ = false;
}

GameObject* AudioSystem::findListenerObject() {
  GameObject* object = listenerObject_.get();
  if (object && object->tag == kListenerTag && object->activeInHierarchy()) return object;
  object = engine_.scene().findWithTag(kListenerTag);
  listenerObject_.reset(object);
  return object;
}

void AudioSystem::followListener(float gameSeconds) {
  GameObject* object = findListenerObject();
  if (!object) return;  // the ear stays where the last camera left it
  AudioListener::Pose pose = AudioListener::pose();
  glm::vec3 position = object->position();
  pose.velocity = hasListenerPosition_ && gameSeconds > 0.0f ? (position - pose.position) / gameSeconds : glm::vec3(0.0f);
  pose.position = position;
  pose.rotation = object->rotation();
  AudioListener::setPose(pose);
  hasListenerPosition_ = true;
}

}  // namespace eng
