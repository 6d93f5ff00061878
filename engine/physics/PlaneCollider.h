#pragma once
// Endless flat ground through the object's origin, facing the object's up axis. Use it (or
// MeshCollider tiles) for track ground: ray casts against one huge box lose centimetres of
// height precision a few hundred metres from its centre, which wheels feel as bumps.
#include "engine/physics/Collider.h"

namespace eng {

class PlaneCollider : public Collider {
 public:
  static void describeFields(FieldList<PlaneCollider>& f);
  std::unique_ptr<btCollisionShape> createShape(const glm::vec3& scale) const override;
  bool canBelongToBody() const override { return false; }
};

}  // namespace eng
