/*
 * Runs the same layout pass on enabling and at every late update, moving a cursor down the active
 * children that have a rect.
 */
#include "ui/VerticalStack.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

void VerticalStack::describeFields(eng::FieldList<VerticalStack>& f) {
  f.add("paddingTop", &VerticalStack::paddingTop, eng::Range::atLeast(0))
      .add("paddingBottom", &VerticalStack::paddingBottom, eng::Range::atLeast(0))
      .add("spacing", &VerticalStack::spacing, eng::Range::atLeast(0));
}

void VerticalStack::onEnabled() { layOut(); }

void VerticalStack::onLateUpdate() { layOut(); }

float VerticalStack::layOut() {
  float top = paddingTop;
  bool any = false;
  for (const auto& child : gameObject().children()) {
    if (!child->activeSelf()) continue;
    auto* item = child->getComponent<eng::RectTransform>();
    if (!item) continue;
    // The gap precedes each item but the first, so none trails the last: by default, items 40 and
    // 60 high land at y -30 and -90 in a card 180 high.
    if (any) top += spacing;
    // Written only on a change: the card is laid out every frame it is shown.
    if (item->anchoredPosition.y != -top) item->anchoredPosition.y = -top;
    top += item->sizeDelta.y;
    any = true;
  }
  // With no item shown, only the two paddings remain, 60 by default.
  float height = top + paddingBottom;
  if (auto* card = gameObject().getComponent<eng::RectTransform>(); card && card->sizeDelta.y != height)
    card->sizeDelta.y = height;
  // Returned even when the card has no rect to resize.
  return height;
}
