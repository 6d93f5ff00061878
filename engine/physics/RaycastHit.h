#pragma once
// The nearest surface a ray met.
#include <glm/glm.hpp>

namespace eng {

class Collider;
class RigidBody;

struct RaycastHit {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  float distance = 0;  // from the ray's origin, metres
  Collider* collider = nullptr;
  RigidBody* rigidBody = nullptr;  // the body the collider belongs to, null for static geometry
};

}  // namespace eng
