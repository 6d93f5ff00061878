/*
 * Drives a ClipPlayback over the component's own clip, which playback points to rather than
 * copies.
 */
#include "engine/anim/AnimationPlayer.h"

#include "engine/core/Engine.h"

namespace eng {

void AnimationPlayer::describeFields(FieldList<AnimationPlayer>& f) {
  f.add("clip", &AnimationPlayer::clip).add("playAutomatically", &AnimationPlayer::playAutomatically);
}

void AnimationPlayer::Play() {
  playback_.start(&clip);
  // Writes the opening pose at once instead of waiting for the next update.
  playback_.apply(gameObject());
}

void AnimationPlayer::onEnabled() {
  if (playAutomatically) Play();
}

void AnimationPlayer::onUpdate() { playback_.advance(Engine::get().time().deltaTime(), gameObject()); }

}  // namespace eng
