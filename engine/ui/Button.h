#pragma once
// A control that does something when clicked. onClick holds the calls of the scene file and
// the listeners of code; invoking it directly runs both as a click would, whether or not the
// button is interactable (keyboard shortcuts do that on purpose).
#include "engine/ui/Selectable.h"
#include "engine/ui/UiAction.h"

namespace eng {

class Button : public Selectable {
 public:
  UiAction<> onClick{*this};

  static void describeFields(FieldList<Button>& f);

  unsigned handledPointerEvents() const override { return Selectable::handledPointerEvents() | kPointerClick; }
  void onPointerClick(const PointerEvent&) override;
};

}  // namespace eng
