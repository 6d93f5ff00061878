/*
 * Builds the Bullet sphere for a ball collider from its radius and the object's scale.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <btBulletCollisionCommon.h>

#include <cmath>

namespace eng {

void SphereCollider::describeFields(FieldList<SphereCollider>& f) {
  describeBase(f);
  f.add("radius", &SphereCollider::radius, Range{0, kMaxColliderSize, true});
}

std::unique_ptr<btCollisionShape> SphereCollider::createShape(const glm::vec3& scale) const {
  glm::vec3 s = glm::abs(scale);
  // Radius 0.5 under scale (1, -3, 2) gives 1.5.
  float r = radius * std::fmax(s.x, std::fmax(s.y, s.z));
  // Negated so that a NaN radius, which fails every comparison, is refused too.
  if (!(r > 0) || !std::isfinite(r)) {
    log::errorf("SphereCollider on \"{}\": radius must be above 0", gameObject().path());
    return nullptr;
  }
  return std::make_unique<btSphereShape>(r);
}

}  // namespace eng
