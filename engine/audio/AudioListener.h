#pragma once
// The one ear of the game: a master volume on everything heard, the game-wide pause of sound,
// and where the ear is (the main camera, moved there by the audio system each frame). It is
// global state reachable from anywhere because the race pause, the options and the menu all
// set it without knowing who plays what.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

class AudioListener {
 public:
  struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 velocity{0.0f};
  };

  // A factor 0..1 on every source that does not ignore the listener volume.
  static float volume();
  static void setVolume(float volume);

  // Holds every source that does not ignore the listener pause; they resume where they were.
  static bool isPaused();
  static void setPaused(bool paused);
  static void pause() { setPaused(true); }
  static void unPause() { setPaused(false); }

  static const Pose& pose();
  static void setPose(const Pose& pose);

  // Volume 1, not paused, at the origin: the state a new run of the game starts in.
  static void resetToDefaults();

  AudioListener() = delete;
};

}  // namespace eng
