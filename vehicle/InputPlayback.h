#pragma once
// Plays a recording's inputs back into a run started as the recording's was (same scene,
// random numbers, stored values and settings): before each frame it sets the input as it was
// and gives the player's controls the recorded driving input; after the frame it takes the
// car's pose checksum at each new second and compares it with the recorded one.
//
// The caller runs the frames (frameTime() of each) and carries out each frame's script
// commands, which need the game's UI.
#include "vehicle/InputRecorder.h"
#include "vehicle/InputRecording.h"

#include <functional>
#include <optional>

namespace eng {
class Engine;
}

namespace veh {

class InputPlayback {
 public:
  InputPlayback(eng::Engine& engine, const InputRecording& recording);
  ~InputPlayback();
  InputPlayback(const InputPlayback&) = delete;
  InputPlayback& operator=(const InputPlayback&) = delete;

  // Puts the engine's random numbers where the recording began. Call before the first scene loads.
  void prepareEngine();

  bool done() const { return next_ >= recording_.frames.size(); }
  // Applies the next frame's input; returns the frame (its dt and script commands).
  const RecordedInputFrame& beginFrame();
  // After the frame ran: the checksums of any seconds it reached.
  void endFrame();

  // Each second's checksum as it is taken, and whether it matches the recorded one.
  std::function<void(int second, const std::optional<RecordedPose>& pose, std::uint64_t checksum, bool matches)> onSecond;
  // The first second whose checksum differed from the recording, if any.
  std::optional<int> firstDifferingSecond() const { return firstDiffering_; }
  std::optional<std::uint64_t> recordedChecksum(int second) const;
  std::uint64_t playedChecksum(int second) const;
  int checkedSeconds() const { return checkedSeconds_; }

 private:
  eng::Engine& engine_;
  const InputRecording& recording_;
  std::size_t next_ = 0;
  double startTime_ = 0;
  int checkedSeconds_ = 0;
  std::vector<std::uint64_t> played_;
  std::optional<int> firstDiffering_;
  FollowedCar followed_;
};

}  // namespace veh
