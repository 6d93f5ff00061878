/*
 * Applies the shared level rules of UpgradeStat to the controller's maximum engine torque, with
 * the ceiling loaded from "maxEngine".
 */
#include "upgrades/Vexa_VehicleUpgrade_Engine.h"

#include "vehicle/VehicleController.h"

void Vexa_VehicleUpgrade_Engine::describeFields(eng::FieldList<Vexa_VehicleUpgrade_Engine>& f) {
  f.add("maxEngine", &Vexa_VehicleUpgrade_Engine::maximum);
}

float& Vexa_VehicleUpgrade_Engine::controllerValue(veh::VehicleController& car) const { return car.maxEngineTorque; }
