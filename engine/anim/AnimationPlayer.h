#pragma once
// A one-shot animation: plays its clip when told to (or when enabled, if playAutomatically),
// on game time, and reports whether it is still playing.
#include "engine/anim/ClipPlayback.h"
#include "engine/core/Component.h"

namespace eng {

class AnimationPlayer : public Component {
 public:
  AnimationClip clip;
  // Off by default: a player on a label is meant to run when the label changes, not on start.
  bool playAutomatically = false;

  static void describeFields(FieldList<AnimationPlayer>& f);

  void Play();
  void stop() { playback_.stop(); }
  bool isPlaying() const { return playback_.playing(); }
  float time() const { return playback_.time(); }

  void onEnabled() override;
  void onDisabled() override { playback_.stop(); }
  void onUpdate() override;

 private:
  ClipPlayback playback_;
};

}  // namespace eng
