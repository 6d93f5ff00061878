#pragma once
// The six planes of a view volume, for throwing away what a camera (or the sun's shadow
// view) cannot see before it costs a draw.
#include <glm/glm.hpp>

namespace eng {

class Frustum {
 public:
  explicit Frustum(const glm::mat4& viewProjection);
  bool containsSphere(glm::vec3 centre, float radius) const;

 private:
  glm::vec4 planes_[6];
};

}  // namespace eng
