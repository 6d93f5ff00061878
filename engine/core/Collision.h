#pragma once
// What a component hears when its object starts touching another solid object. The physics
// world fills it in after the step in which the two first touched; the pointers are valid
// for the duration of the onCollision call only.
#include <glm/glm.hpp>

#include <vector>

namespace eng {

class Collider;
class GameObject;
class RigidBody;

struct ContactPoint {
  glm::vec3 point{0.0f};
  // Points out of the other side, into this one (a car landing on the ground hears "up").
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  float separation = 0;  // negative while the shapes overlap
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

struct Collision {
  // The other side: the object carrying its rigid body, or its collider's object when it has none.
  GameObject* gameObject = nullptr;
  Collider* collider = nullptr;    // the other side's collider of the first contact
  RigidBody* rigidBody = nullptr;  // null for static geometry
  int layer = 0;                   // layer of the other collider's object
  // The other side's velocity minus this side's at the first contact point, taken before the
  // step resolved the impact (afterwards it would read almost nothing).
  glm::vec3 relativeVelocity{0.0f};
  glm::vec3 impulse{0.0f};  // total impulse the solver applied to this side, newton seconds
  std::vector<ContactPoint> contacts;
};

}  // namespace eng
