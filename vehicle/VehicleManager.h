#pragma once
// Spawning cars and the one player vehicle of the run. The player vehicle is the car the
// player's controls, cameras and replay follow; registering one makes it controllable, and
// releasing it leaves the car standing with its brakes on.
#include "engine/core/Assets.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace veh {

class VehicleController;

class VehicleManager {
 public:
  struct SpawnOptions {
    bool registerAsPlayer = false;
    bool canControl = false;
    bool engineRunning = false;
  };

  // A copy of the car template at the pose. The copy's root keeps the template's name, so
  // per-car keys made from it match in every scene. Null (with a logged error naming the
  // template) when the template has no VehicleController on its root.
  static VehicleController* spawn(const eng::Template& car, const glm::vec3& position, const glm::quat& rotation,
                                  SpawnOptions options);

  // Makes the car the player vehicle, controllable or not, with its engine running or not.
  static void registerPlayerVehicle(VehicleController& car, bool canControl, bool engineRunning);
  // Makes the car the player vehicle without touching its controls (a showroom copy).
  static void setActivePlayerVehicle(VehicleController* car);
  // The car stops taking input; there is no player vehicle afterwards.
  static void releasePlayerVehicle();
  // Null when there is none or it has been destroyed.
  static VehicleController* activePlayerVehicle();
};

}  // namespace veh
