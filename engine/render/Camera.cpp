/*
 * Picks the main camera and turns a camera's pose and lens settings into the view and projection
 * matrices, which worldToScreenPoint chains to place a world point in pixels. Nothing is cached:
 * each call reads the object's current pose and fields.
 */
#include "engine/render/Camera.h"

#include "engine/core/Engine.h"

#include <glm/gtc/matrix_transform.hpp>

#include <array>
#include <cmath>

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
  f.add("fieldOfView", &Camera::fieldOfView, Range::between(1, 179));  // degrees
  f.add("nearClip", &Camera::nearClip, Range::above(0));
  f.add("farClip", &Camera::farClip, Range::above(0));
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
    // Remembered as the fallback, while the loop goes on looking for a tagged camera.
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
  // Both planes are corrected here, since a zero near plane or equal planes would make the
  // projection divide by zero. With nearClip 0.3 and farClip 0.1, the far plane becomes 0.3003.
  float nearPlane = nearClip > 1e-4f ? nearClip : 1e-4f;
  float farPlane = farClip > nearPlane * 1.001f ? farClip : nearPlane * 1.001f;
  return glm::perspective(glm::radians(fieldOfView), aspect > 0 ? aspect : 1.0f, nearPlane, farPlane);
}

glm::vec3 Camera::worldToScreenPoint(glm::vec3 world, glm::vec2 screenSize) const {
  glm::vec4 eye = viewMatrix() * glm::vec4(world, 1.0f);
  glm::vec4 clip = projectionMatrix(screenSize.y > 0 ? screenSize.x / screenSize.y : 1.0f) * eye;
  // On the camera's own plane w is about 0 and the point falls back to the screen centre. Behind
  // the camera w is negative, which mirrors x and y, so check z before using them.
  glm::vec2 ndc = std::abs(clip.w) > 1e-6f ? glm::vec2(clip) / clip.w : glm::vec2(0.0f);
  // Pixel y grows downwards, hence the minus: on a 1080 pixel high screen, ndc.y 0.5 gives 270.
  return {(ndc.x * 0.5f + 0.5f) * screenSize.x, (0.5f - ndc.y * 0.5f) * screenSize.y, -eye.z};
}

}  // namespace eng
