/*
 * Applies the shared level rules of UpgradeStat to the controller's traction helper strength, with
 * the ceiling loaded from "maxHandling".
 */
#include "upgrades/Vexa_VehicleUpgrade_Handling.h"

#include "vehicle/VehicleController.h"

void Vexa_VehicleUpgrade_Handling::describeFields(eng::FieldList<Vexa_VehicleUpgrade_Handling>& f) {
  f.add("maxHandling", &Vexa_VehicleUpgrade_Handling::maximum);
}

float& Vexa_VehicleUpgrade_Handling::controllerValue(veh::VehicleController& car) const { return car.tractionHelperStrength; }
