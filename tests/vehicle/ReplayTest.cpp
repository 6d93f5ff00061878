// The recorder takes the player's car step by step and the replay shows it again exactly,
// then hands the car back to physics.
#include "ExtrasFixture.h"

#include "vehicle/VehicleRecorder.h"
#include "vehicle/WheelCollider.h"

#include <functional>
#include <vector>

namespace vehicle_test {
namespace {

struct Pose {
  glm::vec3 position;
  glm::quat rotation;
};

class ReplayTest : public ExtrasFixture {
 protected:
  // A drive with a handbrake turn in it, so the recording holds slides, bumps and steering.
  void recordDrive(veh::VehicleController& car, veh::VehicleRecorder& recorder, int frames,
                   const std::function<void(int)>& beforeFrame = {}) {
    recorder.toggleRecording();
    for (int i = 0; i < frames; ++i) {
      if (beforeFrame) beforeFrame(i);
      float t = float(i) * kStep;
      car.input = {.throttle = 1, .steer = t > 2.0f ? 0.8f : 0.0f, .handbrake = t > 2.0f && t < 2.5f ? 1.0f : 0.0f};
      engine_->runFrame(kStep);
      carSeen.push_back({car.gameObject().position(), car.gameObject().rotation()});
      std::vector<Pose> models;
      for (veh::WheelCollider* wheel : car.wheels()) models.push_back({wheel->model->position(), wheel->model->rotation()});
      wheelsSeen.push_back(models);
    }
    recorder.toggleRecording();
  }

  static void expectPose(const Pose& actual, const Pose& expected, const std::string& what) {
    EXPECT_LT(glm::distance(actual.position, expected.position), 1e-4f) << what;
    EXPECT_GT(std::fabs(glm::dot(actual.rotation, expected.rotation)), 1.0f - 1e-6f) << what;
  }

  std::vector<Pose> carSeen;                  // after each recorded frame
  std::vector<std::vector<Pose>> wheelsSeen;  // the visual wheels, likewise
};

TEST_F(ReplayTest, AReplayShowsTheCarAndItsWheelsWhereTheyWereAtEveryRecordedStep) {
  // The wheel models' group is moved and turned halfway and put back later: each wheel pose is
  // taken through the group as it stands at that step.
  for (bool groupMoves : {false, true}) {
    SCOPED_TRACE(groupMoves ? "the models' group moves" : "the models' group stands");
    restartEngine();
    veh::registerVehicleExtras(engine_->registry());
    carSeen.clear();
    wheelsSeen.clear();
    veh::VehicleController& car = spawnCar();
    simulate(1.0f);
    veh::VehicleRecorder& recorder = veh::VehicleRecorder::forScene();
    const int recorded = 200;
    eng::GameObject* group = car.gameObject().find("Models");
    ASSERT_NE(group, nullptr);
    recordDrive(car, recorder, recorded, [&](int frame) {
      if (!groupMoves) return;
      if (frame == 60) {
        group->setLocalPosition({0.0f, 0.05f, 0.1f});
        group->setLocalRotation(glm::angleAxis(0.2f, glm::vec3(0, 1, 0)));
      }
      if (frame == 140) {
        group->setLocalPosition(glm::vec3(0.0f));
        group->setLocalRotation(glm::quat(1, 0, 0, 0));
      }
    });
    ASSERT_EQ(recorder.frames().size(), std::size_t(recorded));
    float driven = 0;
    for (std::size_t i = 1; i < carSeen.size(); ++i)
      driven += glm::distance(carSeen[i - 1].position, carSeen[i].position);
    ASSERT_GT(driven, 3.0f) << "the drive should go somewhere";

    simulate(2.0f, [&](float) { car.input = {.throttle = 1}; });  // drive on, away from the recording
    recorder.toggleReplay();
    ASSERT_TRUE(recorder.isReplaying());
    // At once the car stands where it stood when the recording began.
    EXPECT_LT(glm::distance(car.gameObject().position(), recorder.frames().front().position), 1e-6f);
    for (int k = 1; k < recorded; ++k) {
      car.input = {.throttle = 1, .steer = -1};  // the player's input must change nothing now
      engine_->runFrame(kStep);
      // Frame k holds the pose at the start of recorded step k, the pose after step k - 1.
      expectPose({car.gameObject().position(), car.gameObject().rotation()}, carSeen[std::size_t(k - 1)],
                 "car at step " + std::to_string(k));
      // The step right after the group moved took the models through it before their wheels
      // placed them again: no frame showed that pose.
      const bool justMoved = groupMoves && (k == 60 || k == 140);
      const veh::WheelList wheels = justMoved ? veh::WheelList{} : car.wheels();
      for (std::size_t w = 0; w < wheels.size(); ++w)
        expectPose({wheels[w]->model->position(), wheels[w]->model->rotation()}, wheelsSeen[std::size_t(k - 1)][w],
                   wheels[w]->gameObject().name + " at step " + std::to_string(k));
      if (HasFailure()) break;
      EXPECT_NEAR(recorder.replaySpeed(), recorder.frames()[std::size_t(k)].speed, 1e-4f);
    }
    EXPECT_TRUE(car.rigidBody()->isKinematic);
  }
}

TEST_F(ReplayTest, AtTheEndAReplayLoopsOrStopsAndStoppingHandsTheCarBackToPhysics) {
  for (bool loop : {true, false}) {
    SCOPED_TRACE(loop ? "looping" : "not looping");
    restartEngine();
    veh::registerVehicleExtras(engine_->registry());
    veh::VehicleController& car = spawnCar();
    simulate(1.0f);
    veh::VehicleRecorder& recorder = veh::VehicleRecorder::forScene();
    recorder.loopReplay = loop;
    carSeen.clear();
    wheelsSeen.clear();
    recordDrive(car, recorder, 100);
    const glm::vec3 start = recorder.frames().front().position;

    recorder.toggleReplay();
    simulate(100 * kStep);  // the whole recording, and one step past its last frame
    EXPECT_EQ(recorder.isReplaying(), loop);
    if (loop) {
      EXPECT_LT(glm::distance(car.gameObject().position(), start), 1e-4f) << "back at the first frame";
      recorder.toggleReplay();
    }
    EXPECT_FALSE(car.rigidBody()->isKinematic);
    EXPECT_TRUE(car.enabled());
    for (veh::WheelCollider* wheel : car.wheels()) EXPECT_TRUE(wheel->enabled());

    // The car drives again under its own power from where the replay left it.
    const glm::vec3 before = car.gameObject().position();
    simulate(3.0f, [&](float) { car.input = {.throttle = 1}; });
    EXPECT_GT(glm::distance(before, car.gameObject().position()), 2.0f);
  }
}

TEST_F(ReplayTest, TogglesWithNothingToWorkOnWarnAndChangeNothing) {
  std::vector<std::string> warnings;
  int sink = eng::log::addSink([&](eng::log::Level level, std::string_view line) {
    if (level == eng::log::Level::Warning) warnings.emplace_back(line);
  });
  veh::VehicleRecorder& recorder = veh::VehicleRecorder::forScene();
  recorder.toggleRecording();  // no player vehicle yet
  EXPECT_FALSE(recorder.isRecording());
  recorder.toggleReplay();  // nothing recorded
  EXPECT_FALSE(recorder.isReplaying());
  veh::VehicleController& car = spawnCar();
  recorder.toggleReplay();
  EXPECT_FALSE(recorder.isReplaying());
  EXPECT_FALSE(car.rigidBody()->isKinematic);
  eng::log::removeSink(sink);
  ASSERT_EQ(warnings.size(), 3u);
  EXPECT_NE(warnings[0].find("no player vehicle"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[1].find("nothing has been recorded"), std::string::npos) << warnings[1];
}

}  // namespace
}  // namespace vehicle_test
