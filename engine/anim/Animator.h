#pragma once
// Plays one of several named states (clips) on its object and named children, on game time.
// Disabling it freezes the pose where it is (the intro camera rig is switched off once the
// race runs); enabling it starts its default state again.
#include "engine/anim/ClipPlayback.h"
#include "engine/core/Component.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Animator : public Component {
 public:
  std::vector<AnimationClip> states;  // fixed once the animator runs: playback points into it
  std::string defaultState;  // the first state when empty
  float speed = 1.0f;

  static void describeFields(FieldList<Animator>& f);

  // A stable hash of a state name (32-bit FNV-1a), the same on every run and machine.
  static int StringToHash(std::string_view name);
  // Starts a state from its beginning; hash 0 restarts the current state. An unknown hash
  // is logged and changes nothing.
  void Play(int stateHash);
  void play(std::string_view stateName) { Play(StringToHash(stateName)); }

  int currentStateHash() const;
  const std::string& currentStateName() const;
  bool isPlaying() const { return playback_.playing(); }
  float normalizedTime() const { return playback_.normalizedTime(); }

  void onEnabled() override;
  void onUpdate() override;

 private:
  const AnimationClip* stateByHash(int hash) const;
  const AnimationClip* entryState() const;
  ClipPlayback playback_;
};

}  // namespace eng
