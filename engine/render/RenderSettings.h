#pragma once
// Scene-wide lighting that belongs to no single light: the ambient colour and the fog. The
// renderer uses the first active one in the scene, or these defaults when there is none.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

#include <glm/glm.hpp>

namespace eng {

class RenderSettings : public Component {
 public:
  glm::vec4 ambientColor{0.35f, 0.38f, 0.45f, 1.0f};
  bool fog = false;
  glm::vec4 fogColor{0.55f, 0.60f, 0.66f, 1.0f};
  float fogDensity = 0.01f;  // exponential-squared fog, per world unit
  float exposure = 1.0f;     // scales the scene before tone mapping

  static void describeFields(FieldList<RenderSettings>& f);
};

}  // namespace eng
