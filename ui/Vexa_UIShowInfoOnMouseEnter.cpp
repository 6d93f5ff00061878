/*
 * Pointer enter and exit only switch the info object on and off; the update moves it to an offset
 * from the pointer for as long as it is active in the hierarchy. The side comes from the element's
 * own screen corners, not from the pointer, so the panel does not jump across while the pointer
 * moves over a still element.
 */
#include "ui/Vexa_UIShowInfoOnMouseEnter.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>

void Vexa_UIShowInfoOnMouseEnter::describeFields(eng::FieldList<Vexa_UIShowInfoOnMouseEnter>& f) {
  f.add("info", &Vexa_UIShowInfoOnMouseEnter::info)
      .add("offsetX", &Vexa_UIShowInfoOnMouseEnter::offsetX)
      .add("offsetY", &Vexa_UIShowInfoOnMouseEnter::offsetY);
}

void Vexa_UIShowInfoOnMouseEnter::onStart() { showInfo(false); }

void Vexa_UIShowInfoOnMouseEnter::onPointerEnter(const eng::PointerEvent&) { showInfo(true); }

void Vexa_UIShowInfoOnMouseEnter::onPointerExit(const eng::PointerEvent&) { showInfo(false); }

void Vexa_UIShowInfoOnMouseEnter::showInfo(bool shown) {
  if (info) info->setActive(shown);
}

// The test is against the screen height, not its width: on a landscape screen that flips the
// panel to the pointer's left for elements that start right of a square at the left edge.
glm::vec2 Vexa_UIShowInfoOnMouseEnter::infoPositionFor(glm::vec2 pointer) const {
  auto corners = eng::RectTransform::frameOf(gameObject()).screenCorners();
  // Compares x alone, as only the left and right edges decide the side.
  auto [minCorner, maxCorner] =
      std::minmax_element(corners.begin(), corners.end(), [](glm::vec2 a, glm::vec2 b) { return a.x < b.x; });
  float screenHeight = float(scene().engine().input().screenSize().y);
  // On a 1920x1080 screen an element starting at x 1200 is past 1080, so a pointer at 1250 puts
  // the panel at 1115 with the default offset.
  bool toTheLeft = maxCorner->x < 0.0f || minCorner->x > screenHeight;
  return {toTheLeft ? pointer.x - offsetX : pointer.x + offsetX, pointer.y + offsetY};
}

void Vexa_UIShowInfoOnMouseEnter::onUpdate() {
  if (!info || !info->activeInHierarchy()) return;
  auto* rect = info->getComponent<eng::RectTransform>();
  if (!rect) {
    if (!warnedNoRect_)
      eng::log::errorf("Vexa_UIShowInfoOnMouseEnter on \"{}\": its info \"{}\" has no RectTransform to place",
                       gameObject().path(), info->path());
    // Set after the first error, so it is not logged every frame.
    warnedNoRect_ = true;
    return;
  }
  rect->setWorldPosition(infoPositionFor(eng::UiSystem::pointerPosition(scene().engine().input())));
}
