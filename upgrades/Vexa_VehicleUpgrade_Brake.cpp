/*
 * Applies the shared level rules of UpgradeStat to the controller's brake torque, with the ceiling
 * loaded from field "maxBrake".
 */
#include "upgrades/Vexa_VehicleUpgrade_Brake.h"

#include "vehicle/VehicleController.h"

void Vexa_VehicleUpgrade_Brake::describeFields(eng::FieldList<Vexa_VehicleUpgrade_Brake>& f) {
  f.add("maxBrake", &Vexa_VehicleUpgrade_Brake::maximum);
}

float& Vexa_VehicleUpgrade_Brake::controllerValue(veh::VehicleController& car) const { return car.brakeTorque; }
