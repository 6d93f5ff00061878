#pragma once
// Records the player's car every physics step and plays the recording back. During a replay
// the car's body is kinematic and its controller and wheels are switched off, so nothing but
// the recording moves it; the visual wheels are put where they were. Stopping the replay
// hands the car back to physics, standing where the replay left it.
//
// The race reaches the scene's recorder through forScene() and calls the two toggles.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {
class GameObject;
}  // namespace eng

namespace veh {

class VehicleController;

struct RecordedWheel {
  // In the car's own frame, so a wheel pose never drifts from its car when both are replayed.
  glm::vec3 position{0.0f};
  glm::quat rotation{1, 0, 0, 0};
};

struct RecordedFrame {
  glm::vec3 position{0.0f};
  glm::quat rotation{1, 0, 0, 0};
  glm::vec3 velocity{0.0f};
  float speed = 0;  // km/h, as the speedometer showed it
  std::array<RecordedWheel, 4> wheels{};
  int wheelCount = 0;
};

class VehicleRecorder : public eng::Component {
 public:
  bool loopReplay = true;            // start over at the end, else stop there
  float maxRecordingSeconds = 900.0f;  // recording stops by itself after this much

  static void describeFields(eng::FieldList<VehicleRecorder>& f);

  // The scene's recorder; one is made on a new root object when the scene has none.
  static VehicleRecorder& forScene();

  // Starts recording the active player vehicle from scratch, or stops recording.
  void toggleRecording();
  // Starts replaying the recording from its first step, or stops the replay.
  void toggleReplay();

  bool isRecording() const { return recording_; }
  bool isReplaying() const { return replaying_; }
  const std::vector<RecordedFrame>& frames() const { return frames_; }
  std::size_t replayPosition() const { return shownIndex_; }  // the frame on show
  // The recorded speed of the frame on show, for a speedometer during the replay.
  float replaySpeed() const { return shownSpeed_; }
  VehicleController* recordedCar() const { return car_.get(); }

  void onPhysicsStep() override;
  void onDisabled() override;

 private:
  void startRecording();
  void stopRecording();
  void startReplay();
  void stopReplay();
  void recordStep(const VehicleController& car);
  void replayStep(VehicleController& car);
  void showFrame(VehicleController& car, std::size_t index);
  static std::int64_t stepsDone();
  void holdCarForReplay(VehicleController& car);
  void releaseCarFromReplay(VehicleController& car);
  void placeWheelModels(const VehicleController& car, const RecordedFrame& frame) const;
  // False, with the pose left half made, when the model is not on the car.
  bool poseInCar(const eng::GameObject& model, const eng::GameObject& car, RecordedWheel& pose) const;
  bool holdsChildrenInPlace(const eng::GameObject& o) const;

  eng::Ref<VehicleController> car_;
  std::vector<RecordedFrame> frames_;
  std::vector<eng::Ref<eng::Component>> switchedOff_;
  bool recording_ = false;
  bool replaying_ = false;
  bool wasKinematic_ = false;
  std::int64_t startStep_ = 0;
  std::size_t shownIndex_ = 0;
  float shownSpeed_ = 0;
  mutable const eng::GameObject* inPlaceObject_ = nullptr;  // compared, never followed
  mutable std::uint64_t inPlaceStamp_ = 0;
  mutable bool inPlace_ = false;
};

}  // namespace veh
