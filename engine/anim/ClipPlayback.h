#pragma once
// Plays one clip on an object: keeps the clip's time and the objects its tracks animate, and
// writes the sampled values into them.
#include "engine/anim/AnimationClip.h"
#include "engine/core/GameObject.h"

#include <vector>

namespace eng {

class ClipPlayback {
 public:
  void start(const AnimationClip* clip);
  void stop() { playing_ = false; }
  // Moves time on; a clip that does not loop stops at its end, having written its last pose.
  void advance(float seconds, GameObject& root);
  void apply(GameObject& root);

  bool playing() const { return playing_; }
  const AnimationClip* clip() const { return clip_; }
  float time() const { return time_; }
  float normalizedTime() const;

 private:
  GameObject* targetOf(std::size_t track, GameObject& root);
  static void write(GameObject& target, AnimatedProperty property, glm::vec3 value);

  const AnimationClip* clip_ = nullptr;
  float time_ = 0;
  bool playing_ = false;
  std::vector<Ref<GameObject>> targets_;
  std::vector<bool> reported_;
};

}  // namespace eng
