/*
 * Makes the car components creatable by name and registers the callbacks that put the static
 * vehicle state back to its defaults: the player vehicle, the autopilot switch, the mobile control
 * settings and the reset event's listeners.
 */
#include "vehicle/RegisterVehicleComponents.h"

#include "engine/core/RunState.h"
#include "vehicle/Autopilot.h"
#include "vehicle/MobileControllerSettings.h"
#include "vehicle/TrackReset.h"
#include "vehicle/VehicleController.h"
#include "vehicle/VehicleManager.h"
#include "vehicle/VehicleDamage.h"
#include "vehicle/TyreEffects.h"
#include "vehicle/VehicleSounds.h"
#include "vehicle/WheelCollider.h"

namespace veh {

void registerVehicleComponents(eng::ComponentRegistry& registry) {
  eng::addRunStateReset("player vehicle", &VehicleManager::releasePlayerVehicle);
  eng::addRunStateReset("autopilot switch", [] { Autopilot::setGlobalEnabled(false); });
  eng::addRunStateReset("mobile controls", [] {
    MobileControllerSettings::setMobileControlsEnabled(false);
    MobileControllerSettings::setControllerType(0);
  });
  // The event is static and outlives the objects that listen to it, so its handlers are dropped
  // along with the other run state.
  eng::addRunStateReset("track reset event", [] { TrackReset::OnCarReset.clear(); });
  registry.add<WheelCollider>("WheelCollider");
  registry.add<VehicleController>("VehicleController");
  registry.add<VehicleDamage>("VehicleDamage");
  registry.add<VehicleSounds>("VehicleSounds");
  registry.add<TyreEffects>("TyreEffects");
}

}  // namespace veh
