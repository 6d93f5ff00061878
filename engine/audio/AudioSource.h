#pragma once
// A sound emitter on a scene object: a main clip played, looped, paused and stopped, plus any
// number of overlapping one-shots, all heard from where the object is. Volume, distance
// fall-off and the 2D/3D blend are worked out here on the CPU every frame (after the objects
// have moved), so a run without an audio device keeps exactly the same state, just silently.
//
// Time runs in real seconds at the source's pitch, as sound does: the game's time scale does
// not slow a sound down unless the caller sets the pitch from it.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioVoice.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

#include <memory>
#include <vector>

namespace eng {

class AudioSource : public Component {
 public:
  AudioSource();
  ~AudioSource() override;

  static void describeFields(FieldList<AudioSource>& f);

  // Playback. play() starts the clip from its beginning (or from setTime while stopped).
  void play();
  void stop();  // the clip and every one-shot
  void pause();
  void unPause();
  // Another sound over whatever plays: the clip once at this source's settings, times volumeScale.
  void playOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
  // True while the clip or a one-shot sounds or is held only by the listener's pause; false
  // once stopped, ended or paused through pause().
  bool isPlaying() const;
  bool isPaused() const { return paused_; }
  // Seconds into the clip.
  float time() const;
  void setTime(float seconds);
  std::size_t voiceCount() const { return (main_ ? 1 : 0) + oneShots_.size(); }

  // Settings.
  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  void setClip(std::shared_ptr<AudioClip> clip);  // a different clip stops the one playing
  float volume() const { return volume_; }
  void setVolume(float volume);                    // 0..1
  float pitch() const { return pitch_; }
  void setPitch(float pitch);                      // 0 holds the sound still; no negative pitch
  bool loop() const { return loop_; }
  void setLoop(bool loop);
  bool mute() const { return mute_; }
  void setMute(bool mute) { mute_ = mute; }
  // Play on enable: the clip starts whenever the source becomes active.
  bool playOnAwake() const { return playOnAwake_; }
  void setPlayOnAwake(bool play) { playOnAwake_ = play; }
  float minDistance() const { return minDistance_; }
  void setMinDistance(float distance);
  float maxDistance() const { return maxDistance_; }
  void setMaxDistance(float distance);
  // 0: a plain 2D sound at full volume wherever it is; 1: fully placed in the world.
  float spatialBlend() const { return spatialBlend_; }
  void setSpatialBlend(float blend);
  float dopplerLevel() const { return dopplerLevel_; }
  void setDopplerLevel(float level);
  bool ignoreListenerPause() const { return ignoreListenerPause_; }
  void setIgnoreListenerPause(bool ignore);
  bool ignoreListenerVolume() const { return ignoreListenerVolume_; }
  void setIgnoreListenerVolume(bool ignore) { ignoreListenerVolume_ = ignore; }
  const std::shared_ptr<AudioMixerGroup>& outputAudioMixerGroup() const { return group_; }
  void setOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> group) { group_ = std::move(group); }

  // The gain the listener hears the clip at now (volume, group, listener volume, distance),
  // before filters and one-shot scales.
  float audibleGain() const;
  // The distance fall-off alone, blended by the spatial blend.
  float distanceGain() const;

  // Engine use. refreshAll applies a changed listener volume or pause at once; updateAll runs
  // once a frame after the objects moved.
  static void refreshAll();
  static void updateAll(float realSeconds, float gameSeconds);

  void onEnabled() override;
  void onDisabled() override;
  void onDestroyed() override;

 private:
  void startMain(double atSeconds);
  bool held() const;
  void advance(float realSeconds);
  void follow(float gameSeconds);
  void applyToVoices();
  AudioVoice::Mix mix() const;
  unsigned updateFilter();
  void releaseFilter();

  std::shared_ptr<AudioClip> clip_;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool loop_ = false;
  bool mute_ = false;
  bool playOnAwake_ = true;
  float minDistance_ = 1.0f;
  float maxDistance_ = 500.0f;
  float spatialBlend_ = 0.0f;
  float dopplerLevel_ = 1.0f;
  bool ignoreListenerPause_ = false;
  bool ignoreListenerVolume_ = false;
  std::shared_ptr<AudioMixerGroup> group_;

  std::unique_ptr<AudioVoice> main_;
  std::vector<std::unique_ptr<AudioVoice>> oneShots_;
  bool paused_ = false;
  double startAt_ = 0;  // where the next play() starts, set by setTime while stopped

  glm::vec3 lastPosition_{0.0f};
  glm::vec3 velocity_{0.0f};
  bool hasLastPosition_ = false;

  unsigned filter_ = 0;
  int filterType_ = 0;
  std::uint64_t filterDevice_ = 0;
};

}  // namespace eng
