#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/RunState.h"

#include <algorithm>

namespace eng {

namespace {

struct ListenerState {
  float volume = 1.0f;
  bool paused = false;
  AudioListener::Pose pose;
};

ListenerState& state() {
  static ListenerState s;
  return s;
}

}  // namespace

float AudioListener::volume() { return state().volume; }

void AudioListener::setVolume(float volume) {
  state().volume = std::clamp(volume, 0.0f, 1.0f);
  // At once rather than at the end of the frame: a mute must not leak a frame of sound.
  AudioSource::refreshAll();
}

bool AudioListener::isPaused() { return state().paused; }

void AudioListener::setPaused(bool paused) {
  if (state().paused == paused) return;
  state().paused = paused;
  AudioSource::refreshAll();
}

const AudioListener::Pose& AudioListener::pose() { return state().pose; }

void AudioListener::setPose(const Pose& pose) { state().pose = pose; }

void AudioListener::resetToDefaults() {
  state() = ListenerState{};
  AudioSource::refreshAll();
}

// Known to the run-state reset wherever the listener is linked in, components or not.
[[maybe_unused]] static const bool g_resetRegistered = (addRunStateReset("audio listener", &AudioListener::resetToDefaults), true);

}  // namespace eng
