// The shop's cars each drive with their own character, on an open plane: the muscle car's rear
// lets go with the least throttle, the all-wheel-drive car needs the most, and every car still
// grips in an ordinary bend and can be thrown into a drift and held there.
#include "game/GameFixture.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PlaneCollider.h"
#include "vehicle/VehicleController.h"
#include "vehicle/VehicleManager.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr float kStep = 0.02f;

std::vector<std::string> shopCars() {
  std::ifstream in(DRIFT_SOURCE_DIR "/assets/data/PlayerCars.json");
  std::vector<std::string> cars;
  const nlohmann::json shop = nlohmann::json::parse(in);
  for (const auto& entry : shop["playerCars"]) cars.push_back(entry["car"]);
  return cars;
}

struct Measure {
  float driftSeconds = 0;   // frames with the drifting flag up
  float longestHeld = 0;    // longest unbroken drift
  float endKmh = 0;
};

class ShopCarHandling : public gametest::GameTest {
 protected:
  veh::VehicleController& spawnOnPlane(const std::string& carTemplate) {
    veh::VehicleManager::releasePlayerVehicle();
    engine_->replaceScene(nlohmann::json{{"objects", nlohmann::json::array()}}, "plane.json", "Plane", 0);
    eng::GameObject& ground = engine_->scene().createObject("Ground");
    ground.layer = engine_->layers().indexOf("Track");
    ground.addComponent<eng::PlaneCollider>();
    auto car = engine_->assets().load<eng::Template>(carTemplate);
    veh::VehicleController* controller = veh::VehicleManager::spawn(
        *car, {0, 0, 0}, glm::quat(1, 0, 0, 0), {.registerAsPlayer = true, .canControl = true, .engineRunning = true});
    if (!controller) throw std::runtime_error(carTemplate + " did not spawn");
    run(*controller, 0.5f, [](float) { return veh::VehicleInput{}; });
    return *controller;
  }
  void accelerateTo(veh::VehicleController& car, float kmh) {
    for (float t = 0; t < 30 && car.speed() < kmh; t += kStep) {
      car.input = {.throttle = 1};
      engine_->runFrame(kStep);
    }
  }

  Measure run(veh::VehicleController& car, float seconds, const std::function<veh::VehicleInput(float)>& driver) {
    Measure m;
    float held = 0;
    for (int i = 0; i < int(seconds / kStep + 0.5f); ++i) {
      car.input = driver(float(i) * kStep);
      engine_->runFrame(kStep);
      const bool drifting = car.isDrifting();
      m.driftSeconds += drifting ? kStep : 0;
      held = drifting ? held + kStep : 0;
      m.longestHeld = std::max(m.longestHeld, held);
    }
    m.endKmh = car.speed();
    return m;
  }

  float throttleToSlide(const std::string& carTemplate, float kmh);

  // A handbrake flick at 70 km/h, then throttle and counter-steer holding the rear's slip.
  Measure heldDrift(const std::string& carTemplate) {
    veh::VehicleController& car = spawnOnPlane(carTemplate);
    accelerateTo(car, 70);
    run(car, 0.5f, [](float) { return veh::VehicleInput{.throttle = 0.3f, .steer = 1, .handbrake = 1}; });
    return run(car, 8.0f, [&](float) {
      float slip = car.rearSidewaysSlip();
      float error = std::fabs(slip) - 0.45f;
      float side = slip > 0 ? 1.0f : -1.0f;
      return veh::VehicleInput{.throttle = std::clamp(0.6f - 1.5f * error, 0.2f, 1.0f),
                               .steer = std::clamp(side * (0.35f + 2.0f * error), -1.0f, 1.0f)};
    });
  }
};

// The least throttle that breaks the rear loose within 2 s in a steady corner (steer 0.3 from
// the speed), 0 to 1 in tenths; 2 when even full throttle does not.
float ShopCarHandling::throttleToSlide(const std::string& carTemplate, float kmh) {
  for (int tenths = 0; tenths <= 10; ++tenths) {
    veh::VehicleController& car = spawnOnPlane(carTemplate);
    accelerateTo(car, kmh);
    const float throttle = float(tenths) / 10.0f;
    if (run(car, 2.0f, [&](float) { return veh::VehicleInput{.throttle = throttle, .steer = 0.3f}; }).longestHeld > 0.5f)
      return throttle;
  }
  return 2;
}

// The muscle car's big torque and light rear lets go with a touch of throttle; the all-wheel-drive
// car, pulling with its front too and trimming wheelspin hard, needs most of it.
TEST_F(ShopCarHandling, TheMuscleCarLightsUpEasiestAndTheAllWheelDriveCarHardest) {
  std::map<std::string, float> needs;
  for (const std::string& car : shopCars())
    for (float kmh : {45.0f, 60.0f}) needs[car] += throttleToSlide(car, kmh) / 2;
  ASSERT_EQ(needs.size(), 4u);
  const float muscle = needs.at("templates/cars/Muscle.json");
  const float rally = needs.at("templates/cars/Rally.json");
  for (const char* car : {"templates/cars/Hatchback.json", "templates/cars/Coupe.json"}) {
    EXPECT_LT(muscle, needs.at(car)) << car;
    EXPECT_GT(rally, needs.at(car)) << car;
  }
  EXPECT_LE(muscle, 0.3f);
  EXPECT_GE(rally, 0.55f);
}

// Character is no excuse for a car that cannot be driven: every one keeps its grip in an ordinary
// bend, and a handbrake flick at 70 km/h starts a drift that throttle and counter-steer hold.
TEST_F(ShopCarHandling, EveryCarGripsInABendAndHoldsADriftStartedWithTheHandbrake) {
  for (const std::string& car : shopCars()) {
    SCOPED_TRACE(car);
    veh::VehicleController& bend = spawnOnPlane(car);
    accelerateTo(bend, 60);
    EXPECT_EQ(run(bend, 5.0f, [](float) { return veh::VehicleInput{.throttle = 0.3f, .steer = 0.12f}; }).driftSeconds, 0.0f);
    Measure held = heldDrift(car);
    EXPECT_GT(held.longestHeld, 6.0f);
    EXPECT_GT(held.endKmh, 40.0f);
  }
}

}  // namespace
