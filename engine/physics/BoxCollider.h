#pragma once
// A box: car bodies, walls, barriers, trigger volumes.
#include "engine/physics/Collider.h"

namespace eng {

class BoxCollider : public Collider {
 public:
  glm::vec3 size{1.0f};  // full edge lengths, metres

  static void describeFields(FieldList<BoxCollider>& f);
  std::unique_ptr<btCollisionShape> createShape(const glm::vec3& scale) const override;
};

}  // namespace eng
