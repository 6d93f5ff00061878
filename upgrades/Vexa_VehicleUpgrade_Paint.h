#pragma once
// One painted material slot of a car's body. The body always shows 70 % of the chosen colour
// (all four components, alpha included: an opaque body stays opaque, as its material is
// authored opaque), while the store keeps the chosen colour itself under car root name +
// "BodyColor", the key the painted spoilers read too.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/render/MeshRenderer.h"

#include <glm/vec4.hpp>

#include <string>

class Vexa_VehicleUpgrade_Paint : public eng::Component {
 public:
  static constexpr float kBodyShade = 0.7f;
  static constexpr glm::vec4 kDefaultColor{0.5f, 0.5f, 0.5f, 1.0f};

  eng::Ref<eng::MeshRenderer> bodyRenderer;  // optional: without it colours are stored, not shown
  int index = 0;                             // material slot of bodyRenderer that is painted
  glm::vec4 color = kDefaultColor;           // read from the store when last enabled

  static void describeFields(eng::FieldList<Vexa_VehicleUpgrade_Paint>& f);

  // Shows the colour (darkened) and stores it as given; `color` is left as it is.
  void UpdatePaint(const glm::vec4& newColor);
  std::string key() const;

  void onEnabled() override;

 private:
  void show(const glm::vec4& chosen);
  bool warnedSlot_ = false;
};
