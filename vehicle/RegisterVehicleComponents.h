#pragma once
#include "engine/core/ComponentRegistry.h"

namespace veh {

// WheelCollider, VehicleController, VehicleDamage under their class names.
void registerVehicleComponents(eng::ComponentRegistry& registry);

}  // namespace veh
