#pragma once
// A headless engine with physics, the vehicle components, flat endless ground, and the test
// car template; simulate() runs whole frames of one physics step each, calling a driver first.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/PrefsStore.h"
#include "engine/core/RunState.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PlaneCollider.h"
#include "engine/physics/RegisterPhysicsComponents.h"
#include "engine/physics/RigidBody.h"
#include "vehicle/RegisterVehicleComponents.h"
#include "vehicle/VehicleController.h"
#include "vehicle/VehicleManager.h"

#include <glm/gtc/constants.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace vehicle_test {

class VehicleFixture : public ::testing::Test {
 protected:
  static constexpr float kStep = eng::Time::kFixedDeltaTime;

  // The vehicle layer cannot use the game's fixture: it starts and ends with the same run-state
  // reset as every run, with a fresh memory profile of its own.
  VehicleFixture() {
    eng::log::setEchoToStderr(false);
    eng::resetRunState();
    eng::setActivePrefs(&prefs_);
    startEngine();
  }
  ~VehicleFixture() override {
    stopEngine();
    eng::resetRunState();
  }

  void startEngine() {
    eng::Engine::Options options;
    options.assetsRoot = DRIFT_SOURCE_DIR "/assets";
    engine_ = std::make_unique<eng::Engine>(options);
    world_ = std::make_unique<eng::PhysicsWorld>(*engine_);
    eng::registerPhysicsComponents(engine_->registry());
    veh::registerVehicleComponents(engine_->registry());
    engine_->scene().createObject("Ground").addComponent<eng::PlaneCollider>();
  }
  void stopEngine() {
    world_.reset();
    engine_.reset();
  }
  // A fresh engine on the same profile and process-wide state, as a second scene start would be.
  void restartEngine() {
    stopEngine();
    startEngine();
  }

  veh::VehicleController& spawnCar(glm::vec3 position = {0, 0, 0}, float yawDegrees = 0) {
    auto car = engine_->assets().load<eng::Template>("templates/cars/TestCar.json");
    glm::quat rotation = glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0));
    veh::VehicleController* controller =
        veh::VehicleManager::spawn(*car, position, rotation, {.registerAsPlayer = true, .canControl = true, .engineRunning = true});
    if (!controller) throw std::runtime_error("the test car did not spawn");
    return *controller;
  }

  // The driver is called before every step with the time since the start of this call.
  using Driver = std::function<void(float t)>;
  void simulate(float seconds, const Driver& driver = {}) {
    int steps = int(seconds / kStep + 0.5f);
    for (int i = 0; i < steps; ++i) {
      if (driver) driver(float(i) * kStep);
      engine_->runFrame(kStep);
    }
  }
  // Full throttle in a straight line until the car reaches the speed (or the time runs out).
  void accelerateTo(veh::VehicleController& car, float kmh, float maxSeconds = 30) {
    for (float t = 0; t < maxSeconds && car.speed() < kmh; t += kStep) {
      car.input = {.throttle = 1};
      engine_->runFrame(kStep);
    }
    car.input = {};
  }

  eng::Scene& scene() { return engine_->scene(); }

  eng::MemoryPrefsStore prefs_;  // outlives the engine
  std::unique_ptr<eng::Engine> engine_;
  std::unique_ptr<eng::PhysicsWorld> world_;
};

}  // namespace vehicle_test
