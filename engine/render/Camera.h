#pragma once
// A view into the scene. The renderer draws through the main camera: the first active camera
// whose object is tagged "MainCamera", else the first active camera of any tag.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

#include <glm/glm.hpp>

#include <span>

namespace eng {

enum class AntiAliasing { None, FXAA, SMAA };
std::span<const char* const> enumNames(AntiAliasing);

enum class ClearMode { Sky, Color };
std::span<const char* const> enumNames(ClearMode);

class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000.0f;    // the draw distance: nothing beyond it is drawn
  // Sky: a gradient from horizonColor up to clearColor, with the ground below the horizon
  // in groundColor; Color: clearColor everywhere.
  ClearMode clearMode = ClearMode::Sky;
  glm::vec4 clearColor{0.19f, 0.30f, 0.47f, 1.0f};
  glm::vec4 horizonColor{0.62f, 0.70f, 0.78f, 1.0f};
  glm::vec4 groundColor{0.25f, 0.24f, 0.23f, 1.0f};
  bool postProcessing = true;  // tone mapping, bloom and vignette
  AntiAliasing antiAliasing = AntiAliasing::FXAA;

  static void describeFields(FieldList<Camera>& f);

  // The camera the renderer draws through, or null when the scene has no active camera.
  static Camera* main();

  glm::mat4 viewMatrix() const;
  glm::mat4 projectionMatrix(float aspect) const;
  // Where a world point shows on a screen of the given size: x, y in pixels from the top
  // left, z the distance in front of the camera (negative behind it).
  glm::vec3 worldToScreenPoint(glm::vec3 world, glm::vec2 screenSize) const;
};

}  // namespace eng
