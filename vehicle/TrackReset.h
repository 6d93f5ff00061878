#pragma once
// Putting a stuck or spun car back on the track, as drift games let a player do with one key:
// the car goes to the nearest point of the scene's driving line (its WaypointPath), on its
// wheels and facing along the line, standing still. Whoever scores drifts listens to
// OnCarReset and throws the drift under way away, as a knock would.
#include "engine/core/Event.h"

namespace veh {

class VehicleController;

class TrackReset {
 public:
  static eng::Event<VehicleController*> OnCarReset;

  // False (and the car left alone) when the scene has no driving line of three points or more.
  static bool putBackOnTrack(VehicleController& car);
};

}  // namespace veh
