#pragma once
// A ball: loose wheels, props.
#include "engine/physics/Collider.h"

namespace eng {

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;  // metres, before the object's scale (the largest axis counts)

  static void describeFields(FieldList<SphereCollider>& f);
  std::unique_ptr<btCollisionShape> createShape(const glm::vec3& scale) const override;
};

}  // namespace eng
