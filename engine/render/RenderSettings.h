#pragma once
// Scene-wide lighting that belongs to no single light: the ambient colour, the view fill and
// the fog. The renderer uses the first active one in the scene, or these defaults when there
// is none.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

#include <glm/glm.hpp>

namespace eng {

class RenderSettings : public Component {
 public:
  glm::vec4 ambientColor{0.35f, 0.38f, 0.45f, 1.0f};
  // Light from where the camera stands, on surfaces by how squarely they face it: at night it
  // shows the shape and colour of what the camera looks at (a car's tail, a barrier's face)
  // while the road, seen at a glancing angle, stays dark between the lamps. Black: none.
  glm::vec4 viewFillColor{0.0f, 0.0f, 0.0f, 1.0f};
  float viewFillRange = 15.0f;  // metres from the camera at which the fill is down to half
  bool fog = false;
  glm::vec4 fogColor{0.55f, 0.60f, 0.66f, 1.0f};
  float fogDensity = 0.01f;  // exponential-squared fog, per world unit
  float exposure = 1.0f;     // scales the scene before tone mapping

  static void describeFields(FieldList<RenderSettings>& f);
};

}  // namespace eng
