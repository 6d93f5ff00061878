#include "engine/render/Frustum.h"

namespace eng {

Frustum::Frustum(const glm::mat4& m) {
  // Each plane is a sum or difference of the matrix's rows (clip-space -w <= x,y,z <= w).
  glm::mat4 rows = glm::transpose(m);
  planes_[0] = rows[3] + rows[0];
  planes_[1] = rows[3] - rows[0];
  planes_[2] = rows[3] + rows[1];
  planes_[3] = rows[3] - rows[1];
  planes_[4] = rows[3] + rows[2];
  planes_[5] = rows[3] - rows[2];
  for (auto& p : planes_) p /= glm::length(glm::vec3(p));
}

bool Frustum::containsSphere(glm::vec3 centre, float radius) const {
  for (const auto& p : planes_)
    if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
  return true;
}

}  // namespace eng
