/*
 * Spawns the player's car once at start and prepares it to be driven by hand or by the autopilot.
 * The stored index picks an entry of the car list, the vehicle layer builds the car, and the
 * result is kept in car_. The autopilot is then attached, and a routine applies the stored
 * customization one physics step later. If the list is empty, the entry has no car or the spawn
 * fails, car_ stays unset and none of the later steps run.
 */
#include "missions/PlayerCarSpawner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PrefsStore.h"
#include "profile/Vexa_PlayerCars.h"
#include "vehicle/Autopilot.h"
#include "vehicle/VehicleController.h"
#include "vehicle/VehicleCustomization.h"
#include "vehicle/VehicleManager.h"
#include "vehicle/WaypointPath.h"

#include <algorithm>

void PlayerCarSpawner::describeFields(eng::FieldList<PlayerCarSpawner>& f) {
  f.add("spawnPoint", &PlayerCarSpawner::spawnPoint)
      .add("autopilotPath", &PlayerCarSpawner::autopilotPath)
      .add("autopilotTopSpeed", &PlayerCarSpawner::autopilotTopSpeed)
      .add("autopilotCornerGrip", &PlayerCarSpawner::autopilotCornerGrip)
      .add("autopilotDrifts", &PlayerCarSpawner::autopilotDrifts);
}

int PlayerCarSpawner::selectedCarIndex(int carCount) const {
  // With 5 cars, 0 to 4 are returned as they are, while 5 or -1 gives 0. The stored preference is
  // not rewritten.
  int index = eng::activePrefs().getInt("SelectedPlayerCarIndex", 0);
  if (index >= 0 && index < carCount) return index;
  // A profile from another build of the car list can hold an index we no longer have.
  eng::log::warningf("SelectedPlayerCarIndex {} is not one of the {} cars; driving car 0 instead", index, carCount);
  // Index 0 is valid only for a list with at least one car, which onStart checks before it calls
  // this.
  return 0;
}

void PlayerCarSpawner::onStart() {
  const Vexa_PlayerCars* cars = Vexa_PlayerCars::Instance();
  if (!cars || cars->playerCars.empty()) {
    eng::log::error("the PlayerCars asset lists no car: there is nothing to drive");
    return;
  }
  const auto& entry = cars->playerCars[std::size_t(selectedCarIndex(int(cars->playerCars.size())))];
  if (!entry.car) return;
  eng::GameObject* anchor = spawnPoint ? spawnPoint.get() : &gameObject();
  veh::VehicleManager::SpawnOptions options;
  options.registerAsPlayer = true;
  options.canControl = true;
  options.engineRunning = true;
  veh::VehicleController* car = veh::VehicleManager::spawn(*entry.car, anchor->position(), anchor->rotation(), options);
  if (!car) return;
  eng::log::infof("Spawning player: {}", car->gameObject().name);
  // The mission triggers react only to objects with this tag, so without it the car could neither
  // win nor be respawned.
  car->gameObject().tag = "Player";
  // Must be set before the routine starts, because the routine reaches the car through car_.
  car_.reset(car);
  addAutopilot(*car);
  startRoutine(applyStoredSettings());
}

void PlayerCarSpawner::addAutopilot(veh::VehicleController& car) {
  auto& pilot = car.gameObject().addComponent<veh::Autopilot>();
  pilot.path.reset(autopilotPath.get());
  pilot.topSpeed = autopilotTopSpeed;
  pilot.cornerGrip = autopilotCornerGrip;
  pilot.drift = autopilotDrifts;
  // Keeps the minimum from exceeding the top speed: with a top speed of 20, a minimum of 30
  // becomes 20 and a minimum of 10 stays.
  pilot.minimumSpeed = std::min(pilot.minimumSpeed, autopilotTopSpeed);
  // Driven by the global switch as the race's pilot is: on only while the switch is.
  pilot.addedBySwitch = true;
  pilot.setEnabled(veh::Autopilot::globalEnabled());
}

eng::Routine PlayerCarSpawner::applyStoredSettings() {
  co_await eng::WaitPhysicsStep{};
  // Other code runs during the wait, so car_ is tested again before it is dereferenced.
  if (car_) veh::VehicleCustomization::applyStoredCustomization(*car_);
}
