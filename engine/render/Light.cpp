/*
 * Ties light kinds and fields to the names used for them in content.
 */
#include "engine/render/Light.h"

#include <array>

namespace eng {

std::span<const char* const> enumNames(LightType) {
  // Same order as the enum's values; static, so the returned span stays valid.
  static constexpr std::array<const char*, 3> names{"Directional", "Point", "Spot"};
  return names;
}

void Light::describeFields(FieldList<Light>& f) {
  f.add("lightType", &Light::lightType);
  f.add("color", &Light::color);
  f.add("intensity", &Light::intensity);
  f.add("range", &Light::range);
  f.add("spotAngle", &Light::spotAngle);
  f.add("castShadows", &Light::castShadows);
  f.add("importance", &Light::importance);
}

}  // namespace eng
