#include "engine/render/Camera.h"

#include "engine/core/Engine.h"

#include <glm/gtc/matrix_transform.hpp>

#include <array>

namespace eng {

std::span<const char* const> enumNames(AntiAliasing) {
  static constexpr std::array<const char*, 3> names{"None", "FXAA", "SMAA"};
  return names;
}

std::span<const char* const> enumNames(ClearMode) {
  static constexpr std::array<const char*, 2> names{"Sky", "Color"};
  return names;
}

void Camera::describeFields(FieldList<Camera>& f) {
  f.add("fieldOfView", &Camera::fieldOfView);
  f.add("nearClip", &Camera::nearClip);
  f.add("farClip", &Camera::farClip);
  f.add("clearMode", &Camera::clearMode);
  f.add("clearColor", &Camera::clearColor);
  f.add("horizonColor", &Camera::horizonColor);
  f.add("groundColor", &Camera::groundColor);
  f.add("postProcessing", &Camera::postProcessing);
  f.add("antiAliasing", &Camera::antiAliasing);
}

Camera* Camera::main() {
  if (!Engine::exists()) return nullptr;
  Camera* first = nullptr;
  for (Camera* camera : Engine::get().scene().findAllActive<Camera>()) {
    if (camera->gameObject().tag == "MainCamera") return camera;
    if (!first) first = camera;
  }
  return first;
}

glm::mat4 Camera::viewMatrix() const {
  // The scene is left-handed (forward +Z, right +X, up +Y) while GL's eye space looks down -Z:
  // flipping Z maps one onto the other. It is a mirror, so the renderer treats clockwise
  // triangles on screen as front faces.
  glm::mat4 pose = glm::translate(glm::mat4(1.0f), gameObject().position()) * glm::mat4_cast(gameObject().rotation());
  return glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(pose);
}

glm::mat4 Camera::projectionMatrix(float aspect) const {
  float nearPlane = nearClip > 1e-4f ? nearClip : 1e-4f;
  float farPlane = farClip > nearPlane * 1.001f ? farClip : nearPlane * 1.001f;
  return glm::perspective(glm::radians(fieldOfView), aspect > 0 ? aspect : 1.0f, nearPlane, farPlane);
}

}  // namespace eng
