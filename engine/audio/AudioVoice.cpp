/*
 * Runs one sound on its own clock and mirrors it onto an OpenAL source. The clock moves in advance
 * and seek, whether or not a source exists; apply then creates the source if a device is open and
 * sends it the mix before the hold state. Sources are made late and remade when the device's
 * generation changes, picking up at the clock's time. Once the clock marks the voice ended,
 * nothing here revives it.
 */
#include "engine/audio/AudioVoice.h"

#include "engine/audio/ALCheck.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"

#include <AL/alext.h>
#include <AL/efx.h>

#include <algorithm>
#include <cmath>

namespace eng {

AudioVoice::AudioVoice(std::shared_ptr<AudioClip> clip, bool loop, float volumeScale, double startSeconds,
                       bool startedInFrame)
    : clip_(std::move(clip)), loop_(loop), volumeScale_(volumeScale), time_(0), fresh_(startedInFrame) {
  placeAt(startSeconds);
}

AudioVoice::~AudioVoice() { releaseSource(); }

void AudioVoice::seek(double seconds) {
  placeAt(seconds);
  if (!source_) return;
  if (ended_) {
    releaseSource();
    return;
  }
  alSourcef(source_, AL_SEC_OFFSET, float(time_));
  al::succeeded("seeking in " + clip_->file());
}

// OpenAL refuses an offset at or past the end, so the end itself means the sound is over.
void AudioVoice::placeAt(double seconds) {
  // With a 2 s clip, 2.5 s becomes 0.5 s when looping, but stops at 2 s and ends the voice
  // otherwise. Negative times count as 0.
  const double length = clip_->length();
  time_ = std::max(seconds, 0.0);
  if (time_ < length) return;
  if (loop_) {
    time_ = std::fmod(time_, length);
    return;
  }
  time_ = length;
  ended_ = true;
}

void AudioVoice::setLoop(bool loop) {
  loop_ = loop;
  if (!source_) return;
  alSourcei(source_, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  al::succeeded("changing the looping of " + clip_->file());
}

void AudioVoice::advance(double realSeconds, float pitch) {
  if (ended_) return;
  // A voice started during this frame skips its first advance, so time from before its start is
  // not counted.
  if (fresh_) {
    fresh_ = false;
    return;
  }
  // At pitch 1.5, a 0.02 s frame moves the clock by 0.03 s; a negative pitch holds it still.
  placeAt(time_ + realSeconds * double(std::max(pitch, 0.0f)));
  if (ended_) releaseSource();
}

void AudioVoice::apply(const Mix& mix, bool held) {
  if (ended_ || !ensureSource()) return;
  applyMix(mix);
  applyHold(held);
}

bool AudioVoice::ensureSource() {
  AudioDevice* device = AudioDevice::current();
  if (!device || uploadFailed_) {
    source_ = 0;
    return false;
  }
  if (source_ && sourceDevice_ == device->generation()) return true;
  source_ = 0;  // a source of a closed device was freed with it
  ALuint buffer = clip_->alBuffer();
  // The flag stops a failed upload from being tried again on each apply. A failed createSource
  // below does not set it, so that is retried.
  if (!buffer) {
    uploadFailed_ = true;  // logged by the clip; this voice stays silent but keeps its time
    return false;
  }
  source_ = device->createSource();
  if (!source_) return false;
  sourceDevice_ = device->generation();
  // A new source is not yet playing, so it counts as held; the first apply without a hold then
  // starts it in applyHold.
  alHeld_ = true;
  alSourcei(source_, AL_BUFFER, ALint(buffer));
  alSourcei(source_, AL_LOOPING, loop_ ? AL_TRUE : AL_FALSE);
  // Positions are given relative to the listener, already turned into its frame.
  alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
  alSourcef(source_, AL_SEC_OFFSET, float(time_));
  if (!al::succeeded("setting up a source for " + clip_->file())) {
    releaseSource();
    uploadFailed_ = true;
    return false;
  }
  return true;
}

void AudioVoice::applyMix(const Mix& mix) {
  AudioDevice* device = AudioDevice::current();
  alSourcef(source_, AL_GAIN, std::max(mix.gain * volumeScale_, 0.0f));
  alSourcef(source_, AL_PITCH, std::max(mix.pitch, 0.0f));
  glm::vec3 position = mix.spatial ? mix.position : glm::vec3(0.0f);
  glm::vec3 velocity = mix.spatial ? mix.velocity : glm::vec3(0.0f);
  alSource3f(source_, AL_POSITION, position.x, position.y, position.z);
  alSource3f(source_, AL_VELOCITY, velocity.x, velocity.y, velocity.z);
  if (device->hasSourceRadius()) alSourcef(source_, AL_SOURCE_RADIUS, mix.spatial ? mix.radius : 0.0f);
  if (device->hasEfx()) alSourcei(source_, AL_DIRECT_FILTER, ALint(mix.filter));
  al::succeeded("updating the source of " + clip_->file(), reportedError_);
}

void AudioVoice::applyHold(bool held) {
  if (held == alHeld_) return;
  alHeld_ = held;
  if (held) {
    alSourcePause(source_);
    al::succeeded("pausing " + clip_->file());
    return;
  }
  // A source OpenAL already played to its end must not start over: our clock ends it soon.
  ALint state = AL_INITIAL;
  alGetSourcei(source_, AL_SOURCE_STATE, &state);
  if (!al::succeeded("reading the state of " + clip_->file()) || state == AL_STOPPED) return;
  alSourcePlay(source_);
  al::succeeded("playing " + clip_->file());
}

void AudioVoice::releaseSource() {
  AudioDevice* device = AudioDevice::current();
  // A source number means something only on the device that made it, so one from an older
  // generation is just forgotten.
  if (source_ && device && device->generation() == sourceDevice_) device->deleteSource(source_);
  source_ = 0;
}

}  // namespace eng
