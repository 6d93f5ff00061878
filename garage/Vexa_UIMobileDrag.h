#pragma once
// A drag area of the main menu (a see-through image over the showroom): dragging it with the
// mouse or a finger turns the showroom camera.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandler.h"

class Vexa_ShowroomCamera;

class Vexa_UIMobileDrag : public eng::Component, public eng::PointerHandler {
 public:
  eng::Ref<Vexa_ShowroomCamera> showroomCamera;

  void onCreated() override;

  unsigned handledPointerEvents() const override { return eng::kBeginDrag | eng::kDrag | eng::kEndDrag; }
  void onDrag(const eng::PointerEvent& event) override;
  void onEndDrag(const eng::PointerEvent&) override {}
};
