/*
 * Adds the cameras, the recorder, the driving line, the autopilot and the on-screen controls to
 * the registry, each under a fixed name.
 */
#include "vehicle/RegisterVehicleExtras.h"

#include "vehicle/Autopilot.h"
#include "vehicle/FollowCamera.h"
#include "vehicle/JoystickControl.h"
#include "vehicle/MobileControls.h"
#include "vehicle/PlayerCamera.h"
#include "vehicle/SteeringWheelControl.h"
#include "vehicle/TouchButton.h"
#include "vehicle/VehicleCustomizerPanel.h"
#include "vehicle/VehicleRecorder.h"
#include "vehicle/WaypointPath.h"

namespace veh {

void registerVehicleExtras(eng::ComponentRegistry& registry) {
  registry.add<FollowCamera>("FollowCamera");
  registry.add<PlayerCamera>("PlayerCamera");
  registry.add<VehicleRecorder>("VehicleRecorder");
  registry.add<WaypointPath>("WaypointPath");
  registry.add<Autopilot>("Autopilot");
  registry.add<MobileControls>("MobileControls");
  registry.add<TouchButton>("TouchButton");
  registry.add<SteeringWheelControl>("SteeringWheelControl");
  registry.add<JoystickControl>("JoystickControl");
  // The panel is handed the registry and does its own registering, so its setup is changed in
  // VehicleCustomizerPanel and not here.
  VehicleCustomizerPanel::registerWithActions(registry, "VehicleCustomizerPanel");
}

}  // namespace veh
