/*
 * Steps a clip's time and writes each track's sampled value into the object it animates. start
 * sizes the per-track caches that advance and apply then index, so the clip must outlive playback
 * and keep its number of tracks.
 */
#include "engine/anim/ClipPlayback.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"

#include <cmath>

namespace eng {

void ClipPlayback::start(const AnimationClip* clip) {
  clip_ = clip;
  time_ = 0;
  playing_ = clip != nullptr;
  targets_.assign(clip ? clip->tracks.size() : 0, Ref<GameObject>());
  reported_.assign(targets_.size(), false);
}

float ClipPlayback::normalizedTime() const {
  // No clip, or one of zero length, reads as finished (1) instead of dividing by zero.
  float d = clip_ ? clip_->duration() : 0.0f;
  return d > 0 ? time_ / d : 1.0f;
}

void ClipPlayback::advance(float seconds, GameObject& root) {
  if (!playing_ || !clip_) return;
  time_ += seconds;
  float d = clip_->duration();
  if (clip_->loop) {
    // Keeps the overshoot: in a 2 s loop, 1.9 plus 0.3 gives 0.2. A zero length would make fmod
    // return NaN.
    if (d > 0) time_ = std::fmod(time_, d);
  } else if (time_ >= d) {
    time_ = d;
    playing_ = false;
  }
  apply(root);
}

void ClipPlayback::apply(GameObject& root) {
  if (!clip_) return;
  for (std::size_t i = 0; i < clip_->tracks.size(); ++i)
    if (GameObject* target = targetOf(i, root)) write(*target, clip_->tracks[i].property, clip_->tracks[i].sample(time_));
}

GameObject* ClipPlayback::targetOf(std::size_t track, GameObject& root) {
  // Found targets stay cached until start, whatever root is passed later; a missing one is looked
  // up again on each apply.
  if (GameObject* cached = targets_[track].get()) return cached;
  const std::string& path = clip_->tracks[track].path;
  GameObject* found = path.empty() ? &root : root.find(path);
  if (!found && !reported_[track]) {
    reported_[track] = true;  // once, not every frame
    log::errorf("animation \"{}\" on {}: no child \"{}\" to animate", clip_->name, root.path(), path);
  }
  targets_[track].reset(found);
  return found;
}

void ClipPlayback::write(GameObject& target, AnimatedProperty property, glm::vec3 value) {
  switch (property) {
    case AnimatedProperty::Position: target.setLocalPosition(value); break;
    case AnimatedProperty::Rotation: target.setLocalRotation(eulerDegrees(value)); break;
    case AnimatedProperty::Scale: target.setLocalScale(value); break;
    case AnimatedProperty::FieldOfView:
      if (Camera* camera = target.getComponent<Camera>()) camera->fieldOfView = value.x;
      break;
  }
}

}  // namespace eng
