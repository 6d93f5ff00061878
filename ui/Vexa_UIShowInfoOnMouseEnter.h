#pragma once
// Shows an info panel while the pointer is over the element and keeps it beside the pointer,
// on the side facing the middle of a landscape screen.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandler.h"

#include <glm/glm.hpp>

class Vexa_UIShowInfoOnMouseEnter : public eng::Component, public eng::PointerHandler {
 public:
  eng::Ref<eng::GameObject> info;
  float offsetX = 135.0f;
  float offsetY = -50.0f;

  static void describeFields(eng::FieldList<Vexa_UIShowInfoOnMouseEnter>& f);

  // Where the panel goes for a pointer at this UI-space point.
  glm::vec2 infoPositionFor(glm::vec2 pointer) const;

  unsigned handledPointerEvents() const override { return eng::kPointerEnter | eng::kPointerExit; }
  void onPointerEnter(const eng::PointerEvent&) override;
  void onPointerExit(const eng::PointerEvent&) override;

  void onStart() override;
  void onUpdate() override;

 private:
  void showInfo(bool shown);
  bool warnedNoRect_ = false;
};
