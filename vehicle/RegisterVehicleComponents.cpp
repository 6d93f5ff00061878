#include "vehicle/RegisterVehicleComponents.h"

#include "vehicle/VehicleController.h"
#include "vehicle/VehicleDamage.h"
#include "vehicle/VehicleSounds.h"
#include "vehicle/WheelCollider.h"

namespace veh {

void registerVehicleComponents(eng::ComponentRegistry& registry) {
  registry.add<WheelCollider>("WheelCollider");
  registry.add<VehicleController>("VehicleController");
  registry.add<VehicleDamage>("VehicleDamage");
  registry.add<VehicleSounds>("VehicleSounds");
}

}  // namespace veh
