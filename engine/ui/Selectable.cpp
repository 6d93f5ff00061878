/*
 * Derives a control's state from three pointer flags and its interactability, then fades the
 * target graphic to the matching colour. Pointer and selection events set a flag and call
 * applyTint, and onUpdate calls it again each frame to catch changes made elsewhere. The state
 * itself is never stored, so it cannot disagree with the flags.
 */
#include "engine/ui/Selectable.h"

#include "engine/ui/CanvasGroup.h"

#include <array>

namespace eng {

std::span<const char* const> enumNames(SelectionState) {
  static constexpr std::array<const char*, 5> names{"Normal", "Highlighted", "Pressed", "Selected", "Disabled"};
  return names;
}
std::span<const char* const> enumNames(Transition) {
  static constexpr std::array<const char*, 2> names{"None", "ColorTint"};
  return names;
}

bool Selectable::isInteractable() const { return interactable && CanvasGroup::interactableAt(gameObject()); }

// The order of the tests is the priority: disabled hides everything else, and a press outranks
// selection, which outranks hovering. A press counts only while the pointer is inside, so dragging
// off a held control drops it to Selected or Normal.
SelectionState Selectable::currentState() const {
  if (!isInteractable()) return SelectionState::Disabled;
  if (pointerDown_ && pointerInside_) return SelectionState::Pressed;
  if (selected_) return SelectionState::Selected;
  if (pointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

// The multiplier scales all four components, alpha included.
glm::vec4 Selectable::stateTint() const {
  glm::vec4 c = colors.normalColor;
  switch (currentState()) {
    case SelectionState::Normal: c = colors.normalColor; break;
    case SelectionState::Highlighted: c = colors.highlightedColor; break;
    case SelectionState::Pressed: c = colors.pressedColor; break;
    case SelectionState::Selected: c = colors.selectedColor; break;
    case SelectionState::Disabled: c = colors.disabledColor; break;
  }
  return c * colors.colorMultiplier;
}

void Selectable::onCreated() {
  if (!targetGraphic) targetGraphic.reset(gameObject().getComponent<Graphic>());
}

// Applied without a fade, so the control appears in its right colour from the start.
void Selectable::onEnabled() { applyTint(true); }

void Selectable::onDisabled() {
  // A control switched off mid-press must not come back looking pressed.
  pointerInside_ = pointerDown_ = selected_ = false;
}

// Checked every frame rather than on each change, so code that sets interactable or the
// colours directly (a gauge recolouring its bar) shows at once.
void Selectable::onUpdate() { applyTint(false); }

void Selectable::applyTint(bool instant) {
  Graphic* graphic = targetGraphic.get();
  if (!graphic || transition != Transition::ColorTint) return;
  glm::vec4 target = stateTint();
  if (instant)
    graphic->crossFadeColor(target, 0.0f);
  else if (target != graphic->tintTarget())
    graphic->crossFadeColor(target, colors.fadeDuration);
}

unsigned Selectable::handledPointerEvents() const { return kPointerEnter | kPointerExit | kPointerDown | kPointerUp | kSelect; }

}  // namespace eng
