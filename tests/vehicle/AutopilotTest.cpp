// The autopilot drives a car round a line on its own: it laps, keeps to the line, drifts
// through the bends, does the same thing every time, and answers the global switch.
#include "ExtrasFixture.h"

#include "vehicle/PlayerInput.h"

#include <string>
#include <vector>

namespace vehicle_test {
namespace {

using AutopilotTest = ExtrasFixture;

struct RunStats {
  int laps = 0;
  float driftShare = 0;    // of the steps after the start
  float worstOffLine = 0;  // metres
};

RunStats driveWithAutopilot(veh::VehicleController& car, float seconds) {
  auto& pilot = car.gameObject().addComponent<veh::Autopilot>();
  RunStats stats;
  int steps = 0, drifting = 0;
  for (float t = 0; t < seconds; t += eng::Time::kFixedDeltaTime) {
    eng::engine().runFrame(eng::Time::kFixedDeltaTime);
    if (t < 3.0f) continue;  // pulling away from a standstill
    ++steps;
    drifting += car.isDrifting() ? 1 : 0;
    stats.worstOffLine = std::max(stats.worstOffLine, pilot.distanceFromPath());
  }
  stats.laps = pilot.lapsCompleted();
  stats.driftShare = float(drifting) / float(std::max(1, steps));
  return stats;
}

struct Track {
  const char* name;
  std::vector<glm::vec3> line;
  int minimumLaps;
  float minimumDriftShare;
};

TEST_F(AutopilotTest, ItLapsEachTrackDriftingThroughTheBendsWithoutLeavingTheLine) {
  const Track tracks[] = {
      {"oval with 18 m bends", oval(60, 18), 2, 0.35f},
      {"tight oval with 12 m bends", oval(40, 12), 2, 0.35f},
      // Drift speeds are planned from a straight; a figure of eight has none to carry them into
      // its bends, so it takes most of them on grip and drifts about a quarter of the time.
      {"figure of eight, both ways round", figureOfEight(20), 2, 0.2f},
  };
  for (const Track& track : tracks) {
    SCOPED_TRACE(track.name);
    restartEngine();
    veh::registerVehicleExtras(engine_->registry());
    makePath(track.line);
    RunStats stats = driveWithAutopilot(spawnCar(), 60.0f);
    EXPECT_GE(stats.laps, track.minimumLaps);
    EXPECT_GE(stats.driftShare, track.minimumDriftShare);
    EXPECT_LE(stats.worstOffLine, 5.0f) << "metres off the line";
  }
}

TEST_F(AutopilotTest, TheSameStartGivesTheSameDriveEveryTime) {
  std::vector<glm::vec3> first, second;
  for (auto* poses : {&first, &second}) {
    restartEngine();
    veh::registerVehicleExtras(engine_->registry());
    makePath(figureOfEight(20));
    veh::VehicleController& car = spawnCar();
    car.gameObject().addComponent<veh::Autopilot>();
    for (int i = 0; i < 1500; ++i) {
      engine_->runFrame(kStep);
      if (i % 50 == 0) poses->push_back(car.gameObject().position());
    }
  }
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << "second " << i;
}

TEST_F(AutopilotTest, TheGlobalSwitchDrivesTheNextPlayerVehicleAndLetsGoWhenOff) {
  veh::PlayerInput input(*engine_);
  makePath(oval(60, 18));
  veh::Autopilot::setGlobalEnabled(true);  // before any car exists, as --autopilot is
  simulate(0.2f);
  veh::VehicleController& car = spawnCar();
  car.canControl = false;  // waiting for the start, as a race's car does
  simulate(0.5f);
  EXPECT_EQ(car.gameObject().getComponent<veh::Autopilot>(), nullptr);
  car.canControl = true;
  const glm::vec3 start = car.gameObject().position();
  simulate(5.0f);
  EXPECT_TRUE(veh::Autopilot::isDriving(car));
  EXPECT_GT(glm::distance(car.gameObject().position(), start), 20.0f) << "driven without a hand on the controls";

  veh::Autopilot::setGlobalEnabled(false);
  EXPECT_FALSE(veh::Autopilot::isDriving(car));
  const float speedWhenLetGo = car.speed();
  simulate(4.0f);
  EXPECT_FLOAT_EQ(car.input.throttle, 0.0f) << "the player's (idle) controls, not the autopilot's";
  EXPECT_LT(car.speed(), speedWhenLetGo - 5.0f) << "coasting";

  veh::Autopilot::setGlobalEnabled(true);
  simulate(0.1f);
  EXPECT_TRUE(veh::Autopilot::isDriving(car)) << "the same autopilot takes over again";
  EXPECT_EQ(car.gameObject().getComponents<veh::Autopilot>().size(), 1u);
}

TEST_F(AutopilotTest, ALineWithTooFewWaypointsIsReportedByNameAndTheCarIsNotDriven) {
  std::vector<std::string> errors;
  int sink = eng::log::addSink([&](eng::log::Level level, std::string_view line) {
    if (level == eng::log::Level::Error) errors.emplace_back(line);
  });
  makePath({{0, 0, 10}, {0, 0, 20}});
  veh::VehicleController& car = spawnCar();
  car.gameObject().addComponent<veh::Autopilot>();
  simulate(2.0f);
  eng::log::removeSink(sink);
  ASSERT_EQ(errors.size(), 1u) << "reported once, not every step";
  EXPECT_NE(errors[0].find("Racing Line"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("at least 3"), std::string::npos) << errors[0];
  EXPECT_LT(car.speed(), 1.0f);
}

TEST_F(AutopilotTest, WithoutALineInTheSceneItCirclesBesideTheStart) {
  veh::VehicleController& car = spawnCar();
  auto& pilot = car.gameObject().addComponent<veh::Autopilot>();
  float farthest = 0;
  simulate(40.0f, [&](float) { farthest = std::max(farthest, glm::length(car.gameObject().position())); });
  EXPECT_GE(pilot.lapsCompleted(), 1);
  EXPECT_LT(farthest, 70.0f) << "a 30 m circle beside the start stays within reach of it";
  EXPECT_LE(pilot.distanceFromPath(), 5.0f);
}

}  // namespace
}  // namespace vehicle_test
