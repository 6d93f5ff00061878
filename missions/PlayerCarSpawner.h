#pragma once
// Puts the car chosen in the garage on a mission's start: before the level's first frame it
// spawns the stored selected car (car 0 when the stored index is not in the car list) at
// spawnPoint through the vehicle layer, tagged "Player", as the player vehicle, controllable
// with its engine running; the car's stored parts apply as it becomes active, and the vehicle
// layer's own stored settings a step later, as in a race.
//
// The level also carries the line the autopilot drives when the game is played by it (the
// --autopilot flag or a script's "autopilot on"): a pilot set up for this level is put on the
// car and switched on and off by the global switch like the one a race gets.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace veh {
class VehicleController;
class WaypointPath;
}  // namespace veh

class PlayerCarSpawner : public eng::Component {
 public:
  eng::Ref<eng::GameObject> spawnPoint;  // default: this object
  eng::Ref<veh::WaypointPath> autopilotPath;  // none: the autopilot takes the scene's first line
  float autopilotTopSpeed = 60.0f;  // km/h
  float autopilotCornerGrip = 5.0f;  // m/s² the pilot's corner speeds allow
  bool autopilotDrifts = false;

  static void describeFields(eng::FieldList<PlayerCarSpawner>& f);

  void onStart() override;

  veh::VehicleController* car() const { return car_.get(); }

 private:
  int selectedCarIndex(int carCount) const;
  void addAutopilot(veh::VehicleController& car);
  eng::Routine applyStoredSettings();

  eng::Ref<veh::VehicleController> car_;
};
