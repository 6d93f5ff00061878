#pragma once
// A light source: the sun (directional, along the object's forward), a point light (neon
// under-glow, siren domes, street lamps) or a spot light (headlights, along the forward axis).
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

#include <glm/glm.hpp>

#include <span>

namespace eng {

enum class LightType { Directional, Point, Spot };
std::span<const char* const> enumNames(LightType);

class Light : public Component {
 public:
  // Not "type": content files use that key for the component's own type name.
  LightType lightType = LightType::Point;
  glm::vec4 color{1.0f};
  float intensity = 1.0f;
  float range = 10.0f;      // point and spot: no light beyond this distance
  float spotAngle = 30.0f;  // spot: full cone angle in degrees
  bool castShadows = false; // directional only: the sun's shadow map
  // Point and spot: weighs the light when more lights are in view than the quality level
  // draws. The choice goes by intensity × range over distance, which always favours big
  // street lamps; a small light that must not drop out next to them (a car's neon glow or
  // siren) says so with a higher value.
  float importance = 1.0f;

  static void describeFields(FieldList<Light>& f);

  glm::vec3 radiance() const { return glm::vec3(color) * intensity; }
};

}  // namespace eng
