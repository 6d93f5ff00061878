#pragma once
#include "engine/core/ComponentRegistry.h"

namespace veh {

// FollowCamera, PlayerCamera, VehicleRecorder, WaypointPath, Autopilot, MobileControls and
// the on-screen controls, under their class names.
void registerVehicleExtras(eng::ComponentRegistry& registry);

}  // namespace veh
