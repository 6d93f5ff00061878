#include "engine/physics/PlaneCollider.h"

#include <btBulletCollisionCommon.h>

namespace eng {

void PlaneCollider::describeFields(FieldList<PlaneCollider>& f) { describeBase(f); }

std::unique_ptr<btCollisionShape> PlaneCollider::createShape(const glm::vec3& /*scale*/) const {
  // In the object's frame: the plane faces +y and passes through the centre offset's height.
  return std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0);
}

}  // namespace eng
