/*
 * Finds where a UI object lies on screen by climbing its parents to the root canvas, then placing
 * each child in its parent's frame on the way back down. No frame is kept, so each query repeats
 * the climb. Moving an element to a screen point takes that point into the parent's space and
 * solves for the anchored position.
 */
#include "engine/ui/RectTransform.h"

#include "engine/ui/Canvas.h"

namespace eng {

void RectTransform::describeFields(FieldList<RectTransform>& f) {
  f.add("anchorMin", &RectTransform::anchorMin)
      .add("anchorMax", &RectTransform::anchorMax)
      .add("pivot", &RectTransform::pivot)
      .add("anchoredPosition", &RectTransform::anchoredPosition)
      .add("sizeDelta", &RectTransform::sizeDelta);
}

RectPlacement RectTransform::placementOf(const GameObject& object) {
  RectPlacement p;
  if (auto* rect = object.getComponent<RectTransform>()) {
    p.anchorMin = rect->anchorMin;
    p.anchorMax = rect->anchorMax;
    p.pivot = rect->pivot;
    p.anchoredPosition = rect->anchoredPosition;
    p.sizeDelta = rect->sizeDelta;
  } else {
    // Anchors spanning 0 to 1 with no extra size match the parent: 400x300 stays 400x300.
    p.anchorMin = glm::vec2(0.0f);
    p.anchorMax = glm::vec2(1.0f);
    p.sizeDelta = glm::vec2(0.0f);
  }
  p.localOffset = object.localPosition();
  p.localRotation = object.localRotation();
  p.localScale = object.localScale();
  return p;
}

UiFrame RectTransform::frameOf(const GameObject& object) { return frameOf(object, Canvas::screenSize()); }

UiFrame RectTransform::frameOf(const GameObject& object, glm::vec2 screen) {
  // Ends the climb; a nested canvas fails this test and is placed through its parent.
  if (auto* canvas = object.getComponent<Canvas>(); canvas && canvas->isRootCanvas()) {
    UiFrame frame;
    float pixelsPerUnit = 1.0f;
    // A world canvas out of sight has no place on screen: everything on it collapses to nothing.
    if (!canvas->placeOnScreen(screen, frame, pixelsPerUnit)) {
      // Every point now maps to (0, 0, 0, 1); keeping w at 1 avoids dividing by zero.
      frame.toScreen = glm::mat4(0.0f);
      frame.toScreen[3][3] = 1.0f;
    }
    return frame;
  }
  UiFrame parentFrame = object.parent() ? frameOf(*object.parent(), screen) : UiLayout::canvasFrame(screen, 1.0f);
  return UiLayout::placeChild(parentFrame, placementOf(object));
}

UiFrame RectTransform::frame() const { return frameOf(gameObject()); }

glm::vec2 RectTransform::worldCenter() const {
  UiFrame f = frame();
  return f.toScreenPoint(f.rect.center());
}

void RectTransform::setWorldPosition(glm::vec2 uiPoint) {
  GameObject& self = gameObject();
  glm::vec2 screen = Canvas::screenSize();
  UiFrame parentFrame = self.parent() ? frameOf(*self.parent(), screen) : UiLayout::canvasFrame(screen, 1.0f);
  glm::vec2 parentLocal;
  // If the point has no parent-space equivalent, the element stays where it was.
  if (!parentFrame.toLocalPoint(uiPoint, parentLocal)) return;
  anchoredPosition = UiLayout::anchoredPositionFor(parentFrame.rect, placementOf(self), parentLocal);
}

}  // namespace eng
