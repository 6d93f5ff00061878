#include "engine/physics/BoxCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <btBulletCollisionCommon.h>

#include <cmath>

namespace eng {

void BoxCollider::describeFields(FieldList<BoxCollider>& f) {
  describeBase(f);
  f.add("size", &BoxCollider::size, Range{0, kMaxColliderSize, true});
}

std::unique_ptr<btCollisionShape> BoxCollider::createShape(const glm::vec3& scale) const {
  glm::vec3 half = glm::abs(size * scale) * 0.5f;
  if (!(half.x > 0 && half.y > 0 && half.z > 0) || !std::isfinite(half.x + half.y + half.z)) {
    log::errorf("BoxCollider on \"{}\": size must be above 0 on every axis", gameObject().path());
    return nullptr;
  }
  auto shape = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
  // Bullet keeps its margin inside the box; a thin box must not end up with a fat margin.
  float smallest = std::fmin(half.x, std::fmin(half.y, half.z));
  if (smallest < 0.1f) shape->setMargin(smallest * 0.4f);
  return shape;
}

}  // namespace eng
