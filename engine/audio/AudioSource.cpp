/*
 * Drives the voices of each source: one main voice for its clip and a list of one-shots. Per
 * frame, updateAll() measures the source's velocity, advances the voices and drops ended ones,
 * then pushes a fresh mix of gain, pitch, position and filter to the rest. Most setters just store
 * a value that the next push picks up, while pausing and listener changes push at once. The live
 * list, kept by constructor and destructor, is what updateAll() and refreshAll() walk.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/HighPassFilter.h"
#include "engine/audio/LowPassFilter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace eng {

namespace {

// A function-local static exists by the time the first source is constructed, whatever the order
// of static initialisation. Sources must not be created or destroyed while the list is being
// walked, as that would invalidate the loop.
std::vector<AudioSource*>& liveSources() {
  static std::vector<AudioSource*> sources;
  return sources;
}

bool insideFrame() { return Engine::exists() && Engine::get().inFrame(); }

// Inverse-distance fall-off: full volume within minDistance, then minDistance / distance,
// no further fading beyond maxDistance.
float rolloff(float distance, float minDistance, float maxDistance) {
  if (distance <= minDistance) return 1.0f;
  // With no full-volume radius the quotient would be 0 anyway, or 0/0 if maxDistance is 0 too, so
  // that case is settled first.
  if (minDistance <= 0.0f) return 0.0f;
  // With distances 2 and 10, a source 8 away gets 0.25 and one 50 away stays at 2/10 = 0.2. A
  // maxDistance below minDistance counts as minDistance, which gives 1 everywhere.
  return minDistance / std::min(distance, std::max(maxDistance, minDistance));
}

// Our axes have +z ahead; OpenAL's listener looks down -z.
glm::vec3 toOpenAlAxes(const glm::vec3& v) { return {v.x, v.y, -v.z}; }

template <class T>
using Setter = void (AudioSource::*)(T);

template <class T>
void addSetter(FieldList<AudioSource>& f, const char* name, Setter<T> set) {
  // Goes through the setter rather than the member, so its clamping and side effects also apply to
  // values from content.
  f.addCustom(name, [set](AudioSource& source, const json& j, const FieldContext& ctx) {
    T value{};
    readField(j, value, ctx);
    (source.*set)(std::move(value));
  });
}

// A number set through its setter, with the values it accepts declared beside it.
void addRanged(FieldList<AudioSource>& f, const char* name, Setter<float> set, Range range) {
  f.addCustom(name, [set, range](AudioSource& source, const json& j, const FieldContext& ctx) {
    float value = 0;
    readField(j, value, ctx);
    // Checked before the setter runs, since the setter's clamp would hide an out-of-range value.
    checkRange(value, range, ctx);
    (source.*set)(value);
  });
}

}  // namespace

AudioSource::AudioSource() { liveSources().push_back(this); }

AudioSource::~AudioSource() {
  std::erase(liveSources(), this);
  releaseFilter();
}

// The upper limits on pitch, distances and Doppler level hold for content alone; the setters
// called from code only keep these from going below 0.
void AudioSource::describeFields(FieldList<AudioSource>& f) {
  addSetter<std::shared_ptr<AudioClip>>(f, "clip", &AudioSource::setClip);
  addRanged(f, "volume", &AudioSource::setVolume, Range::between(0.0, 1.0));
  addRanged(f, "pitch", &AudioSource::setPitch, Range::between(0.0, 10.0));
  addSetter<bool>(f, "loop", &AudioSource::setLoop);
  addSetter<bool>(f, "mute", &AudioSource::setMute);
  addSetter<bool>(f, "playOnAwake", &AudioSource::setPlayOnAwake);
  addRanged(f, "minDistance", &AudioSource::setMinDistance, Range::between(0.0, 1e6));
  addRanged(f, "maxDistance", &AudioSource::setMaxDistance, Range::between(0.0, 1e6));
  addRanged(f, "spatialBlend", &AudioSource::setSpatialBlend, Range::between(0.0, 1.0));
  addRanged(f, "dopplerLevel", &AudioSource::setDopplerLevel, Range::between(0.0, 5.0));
  addSetter<bool>(f, "ignoreListenerPause", &AudioSource::setIgnoreListenerPause);
  addSetter<bool>(f, "ignoreListenerVolume", &AudioSource::setIgnoreListenerVolume);
  addSetter<std::shared_ptr<AudioMixerGroup>>(f, "outputAudioMixerGroup", &AudioSource::setOutputAudioMixerGroup);
}

// ---- playback

void AudioSource::play() {
  if (!isActiveAndEnabled()) {
    log::warningf("Audio: the source on \"{}\" is not active and cannot play", gameObject().name);
    return;
  }
  if (!clip_) return;
  // Replaces a main voice that is already playing, so a second play() restarts the clip. One-shots
  // carry on.
  startMain(startAt_);
}

// The start position is used once: startAt_ is cleared here, so the play() after this one begins
// at 0 unless setTime() is called again. Starting also lifts a pause, for the one-shots as well.
void AudioSource::startMain(double atSeconds) {
  startAt_ = 0;
  paused_ = false;
  main_ = std::make_unique<AudioVoice>(clip_, loop_, 1.0f, atSeconds, insideFrame());
  // A voice that has ended from the outset is dropped at once, so that isPlaying() does not report
  // it.
  if (main_->ended()) main_.reset();
  applyToVoices();
}

void AudioSource::stop() {
  main_.reset();
  oneShots_.clear();
  paused_ = false;
  startAt_ = 0;
}

void AudioSource::pause() {
  if (paused_) return;
  // Remembered even when nothing plays: a one-shot added while paused is held until unPause() or
  // play().
  paused_ = true;
  applyToVoices();
}

void AudioSource::unPause() {
  if (!paused_) return;
  paused_ = false;
  applyToVoices();
}

void AudioSource::playOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
  if (!isActiveAndEnabled()) {
    log::warningf("Audio: the source on \"{}\" is not active and cannot play a one-shot", gameObject().name);
    return;
  }
  if (!clip) {
    log::warningf("Audio: a one-shot without a clip was asked of the source on \"{}\"", gameObject().name);
    return;
  }
  // The scale belongs to this one voice and has no upper limit; the source's own gain comes to it
  // through the mix.
  oneShots_.push_back(std::make_unique<AudioVoice>(std::move(clip), false, std::max(volumeScale, 0.0f), 0.0, insideFrame()));
  applyToVoices();
}

bool AudioSource::isPlaying() const { return !paused_ && (main_ || !oneShots_.empty()); }

float AudioSource::time() const { return main_ ? float(main_->time()) : float(startAt_); }

// Seeks the main voice if there is one; otherwise the position is kept for the next play(),
// limited to the clip's length, or to 0 without a clip.
void AudioSource::setTime(float seconds) {
  if (main_) {
    main_->seek(seconds);
    if (main_->ended()) main_.reset();
    return;
  }
  float length = clip_ ? clip_->length() : 0.0f;
  startAt_ = std::clamp(double(seconds), 0.0, double(length));
}

// ---- settings

void AudioSource::setClip(std::shared_ptr<AudioClip> clip) {
  // Setting the same clip again leaves it playing. Another clip ends the main voice but not the
  // one-shots.
  if (clip == clip_) return;
  clip_ = std::move(clip);
  main_.reset();
  startAt_ = 0;
}

void AudioSource::setVolume(float volume) { volume_ = std::clamp(volume, 0.0f, 1.0f); }
// A pitch of 0 is allowed and holds the source, see held().
void AudioSource::setPitch(float pitch) { pitch_ = std::max(pitch, 0.0f); }
void AudioSource::setMinDistance(float distance) { minDistance_ = std::max(distance, 0.0f); }
void AudioSource::setMaxDistance(float distance) { maxDistance_ = std::max(distance, 0.0f); }
void AudioSource::setSpatialBlend(float blend) { spatialBlend_ = std::clamp(blend, 0.0f, 1.0f); }
void AudioSource::setDopplerLevel(float level) { dopplerLevel_ = std::max(level, 0.0f); }

void AudioSource::setLoop(bool loop) {
  loop_ = loop;
  // One-shots are created without looping and are not touched.
  if (main_) main_->setLoop(loop);
}

void AudioSource::setIgnoreListenerPause(bool ignore) {
  ignoreListenerPause_ = ignore;
  applyToVoices();
}

// ---- mixing

float AudioSource::distanceGain() const {
  if (spatialBlend_ <= 0.0f) return 1.0f;
  float distance = glm::length(gameObject().position() - AudioListener::pose().position);
  float fallOff = rolloff(distance, minDistance_, maxDistance_);
  // Blends between flat and distance-dependent volume: a blend of 0.75 with a fall-off of 0.2
  // gives 0.25 + 0.15 = 0.4.
  return (1.0f - spatialBlend_) + spatialBlend_ * fallOff;
}

// The factors multiply: volume 0.5, distance 0.4, group 0.5 and listener 0.5 give 0.05. Muting
// affects the gain alone, so a muted sound keeps moving through its clip.
float AudioSource::audibleGain() const {
  if (mute_) return 0.0f;
  float gain = volume_ * distanceGain();
  if (group_) gain *= group_->effectiveVolume();
  if (!ignoreListenerVolume_) gain *= AudioListener::volume();
  return gain;
}

// Decides both whether advance() moves time on and what the voices are told, so the two cannot
// disagree.
bool AudioSource::held() const {
  return paused_ || (AudioListener::isPaused() && !ignoreListenerPause_) || pitch_ <= 0.0f;
}

// Describes the source as heard from the ear, leaving out the filter, which applyToVoices() adds.
// The radius grows as the blend falls: 0 at blend 1, 1 at 0.5 and 3 at 0.25.
AudioVoice::Mix AudioSource::mix() const {
  AudioVoice::Mix m;
  m.gain = audibleGain();
  m.pitch = pitch_;
  if (spatialBlend_ > 0.0f) {
    const AudioListener::Pose& ear = AudioListener::pose();
    // The inverse rotation turns world directions into the listener's own axes.
    glm::quat toEar = glm::inverse(ear.rotation);
    glm::vec3 offset = toEar * (gameObject().position() - ear.position);
    float distance = glm::length(offset);
    // OpenAL pans by direction only (its own fall-off is off), so a unit vector is enough.
    m.spatial = distance > 1e-4f;
    // At the ear itself there is no direction to pan to, and the division below would be by almost
    // zero; the sound then plays unplaced.
    if (m.spatial) {
      m.position = toOpenAlAxes(offset / distance);
      // Measured against the ear's own movement, so a source travelling along with the listener
      // gets no Doppler shift.
      m.velocity = toOpenAlAxes(toEar * (velocity_ - ear.velocity) * dopplerLevel_);
      // A partly 3D sound is spread around the listener: a radius beyond the unit distance
      // widens it, reaching all around at blend 0.
      m.radius = spatialBlend_ < 1.0f ? (1.0f - spatialBlend_) / spatialBlend_ : 0.0f;
    }
  }
  return m;
}

void AudioSource::applyToVoices() {
  if (!main_ && oneShots_.empty()) return;
  AudioVoice::Mix m = mix();
  m.filter = updateFilter();
  bool hold = held();
  if (main_) main_->apply(m, hold);
  for (auto& voice : oneShots_) voice->apply(m, hold);
}

// Returns the filter id for the voices, or 0 for no filter. One filter object is kept per source
// and reused as its components come and go.
unsigned AudioSource::updateFilter() {
  auto* lowPass = gameObject().getComponent<LowPassFilter>();
  auto* highPass = gameObject().getComponent<HighPassFilter>();
  if (lowPass && !lowPass->isActiveAndEnabled()) lowPass = nullptr;
  if (highPass && !highPass->isActiveAndEnabled()) highPass = nullptr;
  AudioDevice* device = AudioDevice::current();
  if ((!lowPass && !highPass) || !device || !device->hasEfx()) return 0;
  // The closed device deleted its filters itself, so the old id is just forgotten.
  if (filter_ && filterDevice_ != device->generation()) filter_ = 0;
  if (!filter_) {
    filter_ = device->createFilter();
    filterDevice_ = device->generation();
    // Matches none of the three types chosen below, which forces the type to be set on the new
    // filter.
    filterType_ = 0;
    if (!filter_) return 0;
  }
  // Low-pass and high-pass together become one band-pass, since a single id is handed to the
  // voices.
  int type = lowPass && highPass ? AL_FILTER_BANDPASS : lowPass ? AL_FILTER_LOWPASS : AL_FILTER_HIGHPASS;
  if (type != filterType_) {
    if (!device->setFilterType(filter_, type)) return 0;
    // Remembered only once accepted, so a refused type is tried again on the next push.
    filterType_ = type;
  }
  bool ok = true;
  if (type == AL_FILTER_LOWPASS) ok = device->setFilterGain(filter_, AL_LOWPASS_GAINHF, lowPass->highFrequencyGain());
  if (type == AL_FILTER_HIGHPASS) ok = device->setFilterGain(filter_, AL_HIGHPASS_GAINLF, highPass->lowFrequencyGain());
  if (type == AL_FILTER_BANDPASS)
    ok = device->setFilterGain(filter_, AL_BANDPASS_GAINHF, lowPass->highFrequencyGain()) &&
         device->setFilterGain(filter_, AL_BANDPASS_GAINLF, highPass->lowFrequencyGain());
  return ok ? filter_ : 0;
}

void AudioSource::releaseFilter() {
  AudioDevice* device = AudioDevice::current();
  // After a change of device the same number could name another source's filter, so the generation
  // must match before deleting.
  if (filter_ && device && device->generation() == filterDevice_) device->deleteFilter(filter_);
  filter_ = 0;
}

// ---- per frame

void AudioSource::advance(float realSeconds) {
  // A held source keeps its place, and its voices cannot end while it is held.
  if (held()) return;
  if (main_) {
    main_->advance(realSeconds, pitch_);
    if (main_->ended()) main_.reset();
  }
  for (auto& voice : oneShots_) voice->advance(realSeconds, pitch_);
  std::erase_if(oneShots_, [](const std::unique_ptr<AudioVoice>& v) { return v->ended(); });
}

void AudioSource::follow(float gameSeconds) {
  glm::vec3 position = gameObject().position();
  // Velocity is in units per game second: 3 units in 0.5 s is 6. It is zero on the first frame
  // after enabling and while game time stands still, which also avoids dividing by zero.
  velocity_ = hasLastPosition_ && gameSeconds > 0.0f ? (position - lastPosition_) / gameSeconds : glm::vec3(0.0f);
  lastPosition_ = position;
  hasLastPosition_ = true;
}

void AudioSource::refreshAll() {
  // Needs no test for disabled sources: onDisabled() dropped their voices, and applyToVoices()
  // returns at once without any.
  for (AudioSource* source : liveSources()) source->applyToVoices();
}

void AudioSource::updateAll(float realSeconds, float gameSeconds) {
  for (AudioSource* source : liveSources()) {
    if (!source->isActiveAndEnabled()) continue;
    // follow() comes first because the mix uses its velocity, and advance() precedes the push so
    // that ended voices are gone by then.
    source->follow(gameSeconds);
    source->advance(realSeconds);
    source->applyToVoices();
  }
}

// ---- lifecycle

void AudioSource::onEnabled() {
  // Where it was before it was switched off says nothing about how fast it moves now.
  hasLastPosition_ = false;
  velocity_ = glm::vec3(0.0f);
  // Begins at 0 even if setTime() had stored a position.
  if (playOnAwake_ && clip_) startMain(0);
}

// Switching off loses the place in the clip; enabling again starts it afresh if playOnAwake_ is
// set, and otherwise leaves it silent.
void AudioSource::onDisabled() { stop(); }

void AudioSource::onDestroyed() {
  // The voices go before the filter they were given. The destructor's later releaseFilter() then
  // finds filter_ at 0 and does nothing.
  stop();
  releaseFilter();
}

}  // namespace eng
