#pragma once
// Small pose helpers shared by the cameras. The scene is left-handed: +Z forward, +X right,
// +Y up, and a camera looks along its own +Z.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace veh {

// The rotation whose forward axis is `forward` and whose up axis leans towards `up`.
inline glm::quat lookRotation(glm::vec3 forward, glm::vec3 up = {0, 1, 0}) {
  if (glm::dot(forward, forward) < 1e-12f) return glm::quat(1, 0, 0, 0);
  forward = glm::normalize(forward);
  glm::vec3 right = glm::cross(up, forward);
  if (glm::dot(right, right) < 1e-10f) right = glm::cross(glm::vec3(0, 0, 1), forward);  // looking straight up or down
  if (glm::dot(right, right) < 1e-10f) right = glm::vec3(1, 0, 0);
  right = glm::normalize(right);
  glm::vec3 trueUp = glm::cross(forward, right);
  return glm::normalize(glm::quat_cast(glm::mat3(right, trueUp, forward)));
}

// The share of the remaining way a value covers in dt when it closes on its target at `rate`
// per second; framerate-independent, so smoothing looks the same at 30 and 144 frames.
inline float smoothingFactor(float rate, float dt) {
  if (rate <= 0) return 1.0f;
  return 1.0f - std::exp(-rate * dt);
}

// A direction flattened onto the ground plane, or `fallback` when it points straight up or down.
inline glm::vec3 flatDirection(glm::vec3 direction, glm::vec3 fallback = {0, 0, 1}) {
  direction.y = 0;
  float length = glm::length(direction);
  return length > 1e-4f ? direction / length : fallback;
}

}  // namespace veh
