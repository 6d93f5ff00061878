// How the test car drives: it stands, goes, stops and slides like a car, and the drifting flag
// tells a slide from ordinary driving.
#include "VehicleFixture.h"

#include "vehicle/WheelCollider.h"

#include <glm/gtc/constants.hpp>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace vehicle_test {
namespace {

using VehicleDrivingTest = VehicleFixture;

// The short drop makes the suspension work before the car has to stand still. Six seconds leave
// time for the bounce to die away and for the body to fall asleep, so the checks below see only
// the final state.
TEST_F(VehicleDrivingTest, ACarDroppedOnTheGroundSettlesOnItsWheelsAndComesToRest) {
  veh::VehicleController& car = spawnCar({0, 0.4f, 0});
  simulate(6.0f);
  eng::RigidBody& body = *car.rigidBody();
  EXPECT_LT(glm::length(body.velocity()), 0.05f);
  EXPECT_LT(glm::length(body.angularVelocity()), 0.05f);
  EXPECT_NEAR(car.gameObject().up().y, 1.0f, 1e-3f);  // level
  ASSERT_EQ(car.wheels().size(), 4u);
  for (veh::WheelCollider* wheel : car.wheels()) {
    EXPECT_TRUE(wheel->isGrounded()) << wheel->gameObject().name;
    // Resting in the middle part of its travel, the visual wheel standing on the ground.
    EXPECT_GT(wheel->compression(), 0.2f) << wheel->gameObject().name;
    EXPECT_LT(wheel->compression(), 0.8f) << wheel->gameObject().name;
    EXPECT_NEAR(wheel->model->position().y, wheel->radius, 0.01f) << wheel->gameObject().name;
    // Four wheels share the weight of 1200 kg: 1200 * 9.81 / 4 is 2943 N for one wheel. The margin
    // is 6 % of the whole weight, about 706 N, so the front and rear wheels may carry somewhat
    // different loads.
    EXPECT_NEAR(wheel->groundHit().force, 1200 * 9.81f / 4, 1200 * 9.81f * 0.06f) << wheel->gameObject().name;
  }
  EXPECT_FALSE(car.isDrifting());
  EXPECT_LT(car.speed(), 0.2f);
  EXPECT_TRUE(body.isSleeping());  // a parked car costs the simulation nothing
}

TEST_F(VehicleDrivingTest, FullThrottleReachesAPlausibleTopSpeedAndTheBrakesStopTheCar) {
  veh::VehicleController& car = spawnCar();
  simulate(0.5f);
  // Zero stands for "not there yet", so only the first moment at 100 km/h is stored. A car that
  // does not get that fast leaves it at zero and fails the lower bound of 3.5 s.
  float toHundred = 0;
  simulate(45.0f, [&](float t) {
    car.input = {.throttle = 1};
    if (toHundred == 0 && car.speed() >= 100) toHundred = t;
  });
  // Taken at the end of the 45 s, not as a maximum. The limits for the braking distance are worked
  // out from this same value.
  const float top = car.speed();
  EXPECT_GT(toHundred, 3.5f);
  EXPECT_LT(toHundred, 10.0f);
  EXPECT_GT(top, 180.0f);
  EXPECT_LT(top, 260.0f);
  EXPECT_GE(car.currentGear(), 5);
  EXPECT_GT(car.engineRPM(), car.engine.minRPM);
  EXPECT_LE(car.engineRPM(), car.engine.maxRPM);

  const glm::vec3 brakingFrom = car.gameObject().position();
  float stoppedAfter = -1;
  simulate(12.0f, [&](float t) {
    car.input = {.brake = 1};
    // The pedal stays down for the full 12 s, so the first moment below 1 km/h has to be caught
    // here; a value still at -1 means the car did not slow down enough.
    if (stoppedAfter < 0 && car.speed() < 1) stoppedAfter = t;
  });
  ASSERT_GT(stoppedAfter, 0) << "still at " << car.speed() << " km/h";
  const float distance = glm::distance(brakingFrom, car.gameObject().position());
  // Roughly 0.8 to 1.3 g of braking from top speed, air drag included.
  const float v = top / 3.6f;
  // Stopping from speed v at a steady deceleration a takes v * v / (2 * a). From 200 km/h, or 55.6
  // m/s, the limits are about 112 m at 1.4 g and 197 m at 0.8 g, plus 10 m of allowance.
  EXPECT_GT(distance, v * v / (2 * 1.4f * 9.81f));
  EXPECT_LT(distance, v * v / (2 * 0.8f * 9.81f) + 10);
  EXPECT_NEAR(car.gameObject().position().x, brakingFrom.x, 1.0f);  // in a straight line
  EXPECT_FALSE(car.isDrifting());
}

// Each case drives the car by a small script and says whether the drifting flag may ever rise.
struct DriftCase {
  const char* what;
  float startKmh;  // reached with full throttle on a straight line before the script starts
  float seconds;
  // Returns the complete input for one step, with t counted from the start of the script. Fields a
  // script leaves out take their defaults, so nothing stays pressed from the step before.
  std::function<veh::VehicleInput(float t)> script;
  bool drifts;
};

// The calm cases must keep the flag down for their whole run; the sliding ones need it up at least
// once. Both handbrake scripts let go of the lever early and keep steering, so the slide may also
// develop after the release. The slalom's sin(t * 3) takes about 2.1 s per weave, which fits
// nearly three weaves into its 6 s.
const DriftCase kDriftCases[] = {
    {"full throttle from a standstill", 0, 12, [](float) { return veh::VehicleInput{.throttle = 1}; }, false},
    {"cruising straight at 100 km/h", 100, 5, [](float) { return veh::VehicleInput{.throttle = 0.35f}; }, false},
    {"emergency stop from 120 km/h", 120, 6, [](float) { return veh::VehicleInput{.brake = 1}; }, false},
    {"gentle bend at 60 km/h", 60, 6, [](float) { return veh::VehicleInput{.throttle = 0.3f, .steer = 0.08f}; }, false},
    {"hard corner on the grip limit at 60 km/h", 60, 6, [](float) { return veh::VehicleInput{.throttle = 0.3f, .steer = 0.15f}; }, false},
    {"full lock at parking speed", 12, 6, [](float) { return veh::VehicleInput{.throttle = 0.15f, .steer = 1}; }, false},
    {"slalom at 80 km/h", 80, 6, [](float t) { return veh::VehicleInput{.throttle = 0.4f, .steer = 0.12f * std::sin(t * 3)}; }, false},
    {"full throttle in a tight corner at 45 km/h (power-over)", 45, 3,
     [](float) { return veh::VehicleInput{.throttle = 1, .steer = 0.6f}; }, true},
    {"handbrake turn at 70 km/h", 70, 2.5f,
     [](float t) { return veh::VehicleInput{.steer = 1, .handbrake = t < 0.8f ? 1.0f : 0.0f}; }, true},
    {"handbrake turn to the left at 90 km/h", 90, 2.5f,
     [](float t) { return veh::VehicleInput{.throttle = 0.5f, .steer = -1, .handbrake = t < 0.6f ? 1.0f : 0.0f}; }, true},
};

TEST_F(VehicleDrivingTest, TheDriftingFlagRisesInASlideAndNeverInOrdinaryDriving) {
  for (const DriftCase& c : kDriftCases) {
    // A new engine per case keeps the previous car and its motion out of the next one. It also
    // destroys that car, so the reference has to be taken again from spawnCar().
    restartEngine();
    veh::VehicleController& car = spawnCar();
    simulate(0.5f);
    // With a start speed of 0 this runs no frames and only clears the input. It gives up after 30
    // s without failing, so a car too slow for a case would start its script below the intended
    // speed.
    accelerateTo(car, c.startKmh);
    bool drifted = false;
    float largestRearSlip = 0;
    simulate(c.seconds, [&](float t) {
      car.input = c.script(t);
      drifted = drifted || car.isDrifting();
      // Not checked, only printed on failure, where it shows how far the slip got.
      largestRearSlip = std::max(largestRearSlip, std::fabs(car.rearSidewaysSlip()));
    });
    EXPECT_EQ(drifted, c.drifts) << c.what << ": largest rear slip " << largestRearSlip;
  }
}

// A driver holding a drift the way a player does: throttle to keep the rear wheels spinning,
// counter-steer to keep the slide angle where it is.
TEST_F(VehicleDrivingTest, AHandbrakeTurnStartsADriftThatThrottleAndCounterSteerCanHold) {
  veh::VehicleController& car = spawnCar();
  simulate(0.5f);
  accelerateTo(car, 75);
  // Full lock with the handbrake on breaks the rear loose; the controller below then takes over a
  // slide that has already begun.
  simulate(0.6f, [&](float) { car.input = {.throttle = 0.3f, .steer = 1, .handbrake = 1}; });
  const float targetSlip = 0.45f;  // rad of slip at the rear wheels
  float held = 0, longestHeld = 0, slowest = 1e9f;
  simulate(8.0f, [&](float) {
    float slip = car.rearSidewaysSlip();  // positive: the tail slides out to the left of the motion
    float error = std::fabs(slip) - targetSlip;
    float slideSide = slip > 0 ? 1.0f : -1.0f;
    // Too much angle: steer more into the slide and ease off; too little: less counter-steer, more throttle.
    float steer = std::clamp(slideSide * (0.35f + 2.0f * error), -1.0f, 1.0f);
    float throttle = std::clamp(0.6f - 1.5f * error, 0.2f, 1.0f);
    car.input = {.throttle = throttle, .steer = steer};
    // Counts one unbroken stretch of drifting: a single step without the flag sets it back to
    // zero, so several short slides cannot add up to the required 5 s.
    held = car.isDrifting() ? held + kStep : 0;
    longestHeld = std::max(longestHeld, held);
    slowest = std::min(slowest, car.speed());
  });
  EXPECT_GT(longestHeld, 5.0f);
  EXPECT_GT(slowest, 25.0f);
}

// With the drift balance on, a slide thrown in with the handbrake is held by steady inputs, as a
// player holds one without working the wheel: the throttle keeps the angle, and the counter-steer
// alone places the line, the more of it the wider the arc.
TEST_F(VehicleDrivingTest, WithTheDriftBalanceSteadyInputsHoldASlideAndTheCounterSteerWidensItsLine) {
  float previousRadius = 0;
  for (float counterSteer : {0.2f, 0.4f, 0.6f}) {
    SCOPED_TRACE(counterSteer);
    restartEngine();
    veh::VehicleController& car = spawnCar();
    car.driftAngle = 32;
    car.driftBalanceStrength = 1;
    car.driftSteerRate = 1;
    simulate(0.5f);
    accelerateTo(car, 75);
    simulate(0.4f, [&](float) { car.input = {.throttle = 0.5f, .steer = 1, .handbrake = 1}; });
    float held = 0, longestHeld = 0, slowest = 1e9f, travelled = 0, turned = 0;
    glm::vec3 lastVelocity = car.rigidBody()->velocity();
    simulate(6.0f, [&](float) {
      car.input = {.throttle = 0.9f, .steer = -counterSteer};
      const glm::vec3 v = car.rigidBody()->velocity();
      turned += std::remainder(std::atan2(v.x, v.z) - std::atan2(lastVelocity.x, lastVelocity.z), 2.0f * glm::pi<float>());
      travelled += glm::length(v) * kStep;
      lastVelocity = v;
      held = car.isDrifting() ? held + kStep : 0;
      longestHeld = std::max(longestHeld, held);
      slowest = std::min(slowest, car.speed());
    });
    EXPECT_GT(longestHeld, 5.0f);
    EXPECT_GT(slowest, 50.0f);
    EXPECT_GT(turned, 0.0f) << "the slide turned back the other way";
    const float radius = travelled / std::max(std::fabs(turned), 1e-3f);
    EXPECT_GT(radius, previousRadius * 1.15f) << "radius " << radius << " m against " << previousRadius << " m";
    previousRadius = radius;
  }
}

// A balanced slide held at full throttle with a lot of counter-steer runs almost straight, where
// the drive would speed it up for as long as it is held; with the speed hold it settles near the
// speed it went in at, and the slide itself lasts as long.
TEST_F(VehicleDrivingTest, TheSpeedHoldKeepsALongFullThrottleSlideNearItsEntrySpeed) {
  struct Case { float hold; float minGain; float maxGain; };
  for (const Case c : {Case{0, 15, 1e9f}, Case{1, -1e9f, 9}}) {
    SCOPED_TRACE(c.hold);
    restartEngine();
    veh::VehicleController& car = spawnCar();
    car.driftAngle = 32;
    car.driftBalanceStrength = 1;
    car.driftSteerRate = 1;
    car.driftSpeedHold = c.hold;
    simulate(0.5f);
    accelerateTo(car, 70);
    simulate(0.4f, [&](float) { car.input = {.throttle = 0.5f, .steer = 1, .handbrake = 1}; });
    const float entry = car.speed();
    float held = 0, longestHeld = 0, fastest = 0;
    simulate(8.0f, [&](float) {
      car.input = {.throttle = 1, .steer = -0.75f};
      held = car.isDrifting() ? held + kStep : 0;
      longestHeld = std::max(longestHeld, held);
      fastest = std::max(fastest, car.speed());
    });
    EXPECT_GT(longestHeld, 6.0f);
    EXPECT_GT(fastest - entry, c.minGain) << "entered at " << entry << " km/h, fastest " << fastest;
    EXPECT_LT(fastest - entry, c.maxGain) << "entered at " << entry << " km/h, fastest " << fastest;
  }
}

TEST_F(VehicleDrivingTest, TheSameInputsFromTheSameStartGiveTheSamePoses) {
  // Returns copies of the poses, because restartEngine() destroys the first car before the second
  // run begins. The script mixes throttle, steering, a handbrake pull of 0.7 s and final braking,
  // so that many parts of the simulation have a chance to differ.
  auto run = [&] {
    veh::VehicleController& car = spawnCar({3, 0.2f, -2}, 30);
    std::vector<glm::vec3> positions;
    std::vector<glm::quat> rotations;
    simulate(12.0f, [&](float t) {
      car.input = {.throttle = t < 6 ? 1.0f : 0.4f,
                   .brake = t > 10 ? 1.0f : 0.0f,
                   .steer = std::sin(t * 1.3f),
                   .handbrake = (t > 4 && t < 4.7f) ? 1.0f : 0.0f};
      // Takes a sample about every 50 steps. The step number is worked out from t in the same way
      // in both runs, so the samples line up.
      if (int(t / kStep) % 50 == 0) {
        positions.push_back(car.gameObject().position());
        rotations.push_back(car.gameObject().rotation());
      }
    });
    return std::pair{positions, rotations};
  };
  auto first = run();
  restartEngine();
  auto second = run();
  ASSERT_EQ(first.first.size(), second.first.size());
  for (std::size_t i = 0; i < first.first.size(); ++i) {
    // Compared exactly, with no tolerance: a small difference in one step could grow over the 12
    // s, and the test asks for identical results.
    EXPECT_EQ(first.first[i], second.first[i]) << "sample " << i;
    EXPECT_EQ(first.second[i], second.second[i]) << "sample " << i;
  }
  EXPECT_GT(glm::distance(first.first.front(), first.first.back()), 20.0f);  // it really drove
}

TEST_F(VehicleDrivingTest, WithoutControlOrEngineTheCarIgnoresTheThrottle) {
  struct Case {
    const char* what;
    bool canControl, engineRunning;
    bool moves;
  };
  const Case cases[] = {
      {"controllable, engine running", true, true, true},
      {"not controllable", false, true, false},
      {"engine off", true, false, false},
  };
  for (const Case& c : cases) {
    restartEngine();
    veh::VehicleController& car = spawnCar();
    // spawnCar() switches both flags on, so they are overwritten before the first frame runs.
    car.canControl = c.canControl;
    car.engineRunning = c.engineRunning;
    simulate(3.0f, [&](float) { car.input = {.throttle = 1}; });
    EXPECT_EQ(car.speed() > 10, c.moves) << c.what << ": " << car.speed() << " km/h";
  }
}

TEST_F(VehicleDrivingTest, EachDriveTypePullsWithItsOwnWheels) {
  const veh::DriveType types[] = {veh::DriveType::RearWheelDrive, veh::DriveType::FrontWheelDrive,
                                  veh::DriveType::AllWheelDrive};
  for (veh::DriveType type : types) {
    restartEngine();
    veh::VehicleController& car = spawnCar();
    car.driveType = type;
    std::array<float, 4> largestTorque{};
    simulate(8.0f, [&](float) {
      car.input = {.throttle = 0.8f};
      auto wheels = car.wheels();
      // The driver runs before the step, so this reads the torque left by earlier steps. The
      // maxima start at zero, so only a positive, driving torque can raise them.
      for (std::size_t i = 0; i < wheels.size(); ++i) largestTorque[i] = std::max(largestTorque[i], wheels[i]->motorTorque);
    });
    const char* name = veh::enumNames(type)[int(type)];
    EXPECT_GT(car.speed(), 60.0f) << name;
    // The car spawns facing +z. A forward z of at least 0.99 means it has turned by no more than
    // about 8 degrees.
    EXPECT_NEAR(car.gameObject().forward().z, 1.0f, 0.01f) << name;  // and straight
    for (std::size_t i = 0; i < 4; ++i)
      EXPECT_EQ(largestTorque[i] > 0, car.isDriven(*car.wheels()[i])) << name << " wheel " << i;
  }
}

TEST_F(VehicleDrivingTest, TakingControlAwayAtSpeedStopsTheCarStraight) {
  veh::VehicleController& car = spawnCar();
  simulate(0.5f);
  accelerateTo(car, 120);
  // Control goes while the car is still moving, and the input is written again before every step,
  // so the test covers both ignoring the driver and stopping unaided. From 33 m/s, stopping within
  // 8 s takes more than 4 m/s² on average.
  car.canControl = false;
  bool drifted = false;
  simulate(8.0f, [&](float) {
    car.input = {.throttle = 1, .steer = 0.5f};  // ignored
    drifted = drifted || car.isDrifting();
  });
  EXPECT_LT(car.speed(), 0.5f);
  EXPECT_FALSE(drifted);
  EXPECT_NEAR(car.gameObject().forward().z, 1.0f, 0.01f);
}

TEST_F(VehicleDrivingTest, ReverseIsTheBrakePedalAtAStandstill) {
  veh::VehicleController& car = spawnCar();
  simulate(0.5f);
  // The pedal is held throughout: at a standstill it selects reverse, gear -1, and the car backs
  // away with a negative forward speed.
  simulate(10.0f, [&](float) { car.input = {.brake = 1}; });
  EXPECT_TRUE(car.isReversing());
  EXPECT_EQ(car.currentGear(), -1);
  EXPECT_LT(car.forwardSpeed(), -3.0f);
  EXPECT_LT(car.speed(), car.maxReverseSpeed + 1);
  simulate(4.0f, [&](float) { car.input = {.throttle = 1}; });  // brakes, then drives forward again
  EXPECT_FALSE(car.isReversing());
  EXPECT_GT(car.forwardSpeed(), 1.0f);
}

TEST_F(VehicleDrivingTest, LowBeamHeadlightsShowAndHideTheHeadlightsObject) {
  veh::VehicleController& car = spawnCar();
  eng::GameObject* lights = car.gameObject().find("Headlights");
  ASSERT_NE(lights, nullptr);
  for (bool on : {true, false, true}) {
    car.lowBeamHeadlightsOn = on;
    // Frames have to run before the object can follow the flag. Going on, off and on again checks
    // both directions, whatever state the lights start in.
    simulate(0.04f);
    EXPECT_EQ(lights->activeSelf(), on);
  }
}

}  // namespace
}  // namespace vehicle_test
