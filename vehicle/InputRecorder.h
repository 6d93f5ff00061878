#pragma once
// Records a run as it is played: at the end of every frame (after the player's controls went
// to the car) it notes what changed in the input since the last frame, the driving input the
// player's controls gave, the commands a script did before the frame, and the player car's
// pose; at each new second of game time since it began, a checksum of that pose.
//
// It begins where it is made: the scene, the random numbers' state and the profile's stored
// values of that moment are what a playback starts from. finish() completes it with the
// content of the scenes it saw and the run's result.
#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "vehicle/InputRecording.h"

#include <functional>
#include <string>
#include <unordered_map>

namespace eng {
class Engine;
class Scene;
}  // namespace eng

namespace veh {

class VehicleController;

// The car whose pose a recording keeps and its playback compares, one lookup for both: the
// active player vehicle, else the car tagged "Player" waiting at the start. That one is found
// once instead of by a search of the scene each frame of the countdown, and kept while it is
// live, active and still tagged.
class FollowedCar {
 public:
  std::optional<RecordedPose> pose(eng::Scene& scene);
  void forget();

 private:
  eng::Ref<VehicleController> waiting_;
};

class InputRecorder : public eng::EngineSystem {
 public:
  // Registers itself with the engine for its lifetime. sceneIndex: the scene the run starts
  // in (loaded after this, or the one running now).
  InputRecorder(eng::Engine& engine, int sceneIndex);
  ~InputRecorder() override;
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;

  // A script command done before the coming frame, as the script wrote it ("click PATH X Y").
  void noteAction(std::string action) { pendingActions_.push_back(std::move(action)); }
  // The same for every recording under way: a ghost's, begun as its track loaded, sees the
  // script's commands as much as one begun with the run.
  static void noteActionForAll(const std::string& action);
  // The run's switches that a playback sets the same way (a finish ending the run, ...), by
  // name, as the executable has them; every recording keeps them as it begins, with the
  // autopilot and on-screen controls as they are at that moment.
  static inline std::function<std::vector<std::pair<std::string, std::string>>()> runSwitches;
  void addSetting(const std::string& name, const std::string& value) { recording_.settings.push_back({name, value}); }
  // The player's car and how it is drawn, for a ghost of the run to show.
  void noteCarLook(std::string car, std::vector<RecordedPart> look) {
    recording_.car = std::move(car);
    recording_.look = std::move(look);
  }
  // Each second's checksum as it is taken (second 1 is the first).
  std::function<void(int second, const std::optional<RecordedPose>& pose, std::uint64_t checksum)> onSecond;

  const InputRecording& recording() const { return recording_; }
  // Game seconds since recording began.
  double elapsed() const;
  // The recording with its content signature and the result, in place: a race's thousands of
  // frames are not copied to be saved. Recording goes on if called again (the signature and
  // result are then taken anew); the reference holds until the next frame is recorded.
  const InputRecording& finish(const std::string& result);

  void afterLateUpdate() override;
  void sceneLoaded() override;

 private:
  void captureKeys(RecordedInputFrame& frame) const;
  void captureAxes(RecordedInputFrame& frame);
  void capturePointer(RecordedInputFrame& frame);

  eng::Engine& engine_;
  InputRecording recording_;
  std::vector<std::string> pendingActions_;
  std::vector<std::string> sceneFiles_;
  std::unordered_map<std::string, float> lastAxes_;
  FollowedCar followed_;
  glm::vec2 lastPointer_{0.0f};
  glm::ivec2 lastScreen_{0};
  double startTime_ = 0;
  int checkedSeconds_ = 0;
};

// How a key or button went from `before` to `now` in a frame with these went-down and went-up flags.
PressChange pressChange(bool now, bool wentDown, bool wentUp);

}  // namespace veh
