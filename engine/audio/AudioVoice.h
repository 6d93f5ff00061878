#pragma once
// One sound being played: a clip, where in it we are, and the OpenAL source that makes it
// heard when a device is open. The position in the clip is kept here, on the game's frame
// clock, rather than read back from OpenAL: a run with no device (or one that mixes faster
// or slower than the frames advance, as headless runs do) then ends its sounds at the same
// frame, and everything timed on a clip's length agrees with what is heard.
#include "engine/audio/AudioClip.h"

#include <AL/al.h>
#include <glm/glm.hpp>

#include <cstdint>
#include <memory>

namespace eng {

class AudioVoice {
 public:
  // What the source sounds like this frame, worked out by its owner.
  struct Mix {
    float gain = 1.0f;
    float pitch = 1.0f;
    bool spatial = false;                // false: centred, no panning or Doppler
    glm::vec3 position{0.0f};            // listener-relative, OpenAL axes (-z ahead)
    glm::vec3 velocity{0.0f};            // relative to the listener, scaled by the Doppler level
    float radius = 0.0f;                 // spread of a partly 3D sound
    ALuint filter = 0;                   // 0: unfiltered
  };

  // startedInFrame: the frame running now does not count towards the time played.
  AudioVoice(std::shared_ptr<AudioClip> clip, bool loop, float volumeScale, double startSeconds, bool startedInFrame);
  AudioVoice(const AudioVoice&) = delete;
  AudioVoice& operator=(const AudioVoice&) = delete;
  ~AudioVoice();

  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  float volumeScale() const { return volumeScale_; }
  bool ended() const { return ended_; }
  double time() const { return time_; }
  void seek(double seconds);
  void setLoop(bool loop);

  // Moves on by realSeconds of playing at `pitch`; a non-looping voice ends at the clip's end.
  void advance(double realSeconds, float pitch);
  // Brings the OpenAL source in line with the mix and the hold (paused) state.
  void apply(const Mix& mix, bool held);

 private:
  void placeAt(double seconds);
  bool ensureSource();
  void releaseSource();
  void applyMix(const Mix& mix);
  void applyHold(bool held);

  std::shared_ptr<AudioClip> clip_;
  bool loop_;
  float volumeScale_;
  double time_;
  bool fresh_;
  bool ended_ = false;
  ALuint source_ = 0;
  std::uint64_t sourceDevice_ = 0;
  bool alHeld_ = true;             // the OpenAL source has not been started or is paused
  bool uploadFailed_ = false;
  bool reportedError_ = false;
};

}  // namespace eng
