#pragma once
// Where a wheel touches the ground this step and how its tyre is slipping there.
#include <glm/glm.hpp>

namespace eng {
class Collider;
}

namespace veh {

struct WheelHit {
  glm::vec3 point{0.0f};   // contact point on the ground
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  glm::vec3 forwardDir{0.0f, 0.0f, 1.0f};   // the tyre's rolling direction along the ground
  glm::vec3 sidewaysDir{1.0f, 0.0f, 0.0f};
  float force = 0;         // suspension load, newtons
  float forwardSlip = 0;   // slip ratio: (tyre surface speed - ground speed) / ground speed
  float sidewaysSlip = 0;  // slip angle, radians, positive when the contact slides to the wheel's right
  eng::Collider* collider = nullptr;
};

}  // namespace veh
