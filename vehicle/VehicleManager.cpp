/*
 * Turns a car template into a live object in the scene and keeps one shared reference to the car
 * that counts as the player's. Registering, activating and releasing all rewrite that same
 * reference, so the latest call wins, and a car replaced this way keeps its own control and engine
 * flags.
 */
#include "vehicle/VehicleManager.h"

#include "engine/core/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "vehicle/VehicleController.h"

namespace veh {

namespace {
eng::Ref<VehicleController>& playerVehicle() {
  static eng::Ref<VehicleController> player;
  return player;
}
}  // namespace

VehicleController* VehicleManager::spawn(const eng::Template& car, const glm::vec3& position, const glm::quat& rotation,
                                         SpawnOptions options) {
  eng::Engine& engine = eng::engine();
  eng::GameObject* root = nullptr;
  try {
    root = &engine.instantiate(car, position, rotation);
  } catch (const eng::ContentError& error) {
    eng::log::errorf("cannot spawn car: {}", error.what());
    return nullptr;
  }
  auto* controller = root->getComponent<VehicleController>();
  if (!controller) {
    eng::log::errorf("cannot spawn car: {} has no VehicleController on its root object \"{}\"", car.file, car.name);
    // The copy is already in the scene at this point, so it has to be destroyed here or it would
    // stay behind with no caller holding it.
    engine.scene().destroy(*root);
    return nullptr;
  }
  // Per-car keys are made from the root's name, which must not depend on how it was spawned.
  root->name = car.name;
  controller->canControl = options.canControl;
  controller->engineRunning = options.engineRunning;
  if (options.registerAsPlayer) registerPlayerVehicle(*controller, options.canControl, options.engineRunning);
  return controller;
}

void VehicleManager::registerPlayerVehicle(VehicleController& car, bool canControl, bool engineRunning) {
  playerVehicle().reset(&car);
  car.canControl = canControl;
  car.engineRunning = engineRunning;
}

void VehicleManager::setActivePlayerVehicle(VehicleController* car) { playerVehicle().reset(car); }

void VehicleManager::releasePlayerVehicle() {
  // The car is changed before the reference is cleared, since afterwards it cannot be reached from
  // here. A fresh input drops the last throttle and steer; engineRunning stays as it was.
  if (VehicleController* car = playerVehicle().get()) {
    car->canControl = false;
    car->input = VehicleInput{};
  }
  playerVehicle().reset();
}

VehicleController* VehicleManager::activePlayerVehicle() { return playerVehicle().get(); }

}  // namespace veh
