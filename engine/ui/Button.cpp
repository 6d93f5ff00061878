/*
 * Registers onClick as a field, and lets a pointer click run it only while the button is active,
 * enabled and interactable.
 */
#include "engine/ui/Button.h"

namespace eng {

void Button::describeFields(FieldList<Button>& f) {
  describeSelectableFields(f);
  f.add("onClick", &Button::onClick);
}

void Button::onPointerClick(const PointerEvent&) {
  if (!isActiveAndEnabled() || !isInteractable()) return;
  onClick.invoke();
}

}  // namespace eng
