/*
 * Repairs the active player vehicle and then registers it again as the player's.
 */
#include "missions/RepairCar.h"

#include "engine/core/Log.h"
#include "vehicle/VehicleController.h"
#include "vehicle/VehicleManager.h"

void RepairCar::RepairCars() {
  veh::VehicleController* car = veh::VehicleManager::activePlayerVehicle();
  if (!car) {
    eng::log::info("Repair: there is no player car to repair");
    return;
  }
  car->repair();
  // Follows the repair, so the car is already mended when control is handed back.
  veh::VehicleManager::registerPlayerVehicle(*car, true, true);
  eng::log::info("Repair: the player's car is mended");
}
