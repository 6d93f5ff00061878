#pragma once
// The rectangle of a UI element inside its parent's: anchors (fractions of the parent's
// rectangle), pivot (fraction of its own), anchored position (pivot offset from the anchors,
// in canvas units) and size delta (size beyond the anchors' span). The scene object's local
// position, rotation and scale act around the pivot on top of that.
//
// An object under a canvas without a RectTransform stretches over its parent's rectangle, so
// grouping objects never breaks a layout.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/UiLayout.h"

#include <array>

namespace eng {

class RectTransform : public Component {
 public:
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 anchoredPosition{0.0f};
  glm::vec2 sizeDelta{100.0f};

  static void describeFields(FieldList<RectTransform>& f);

  // Computed through the parents each call, so they are never stale after a change above.
  UiFrame frame() const;
  UiRect rect() const { return frame().rect; }
  // In UI space (screen pixels, origin bottom left, y up): bottom-left, top-left, top-right, bottom-right.
  std::array<glm::vec2, 4> worldCorners() const { return frame().screenCorners(); }
  glm::vec2 worldCenter() const;
  // Moves the element so that its pivot lies on a UI-space point, by changing its anchored position.
  void setWorldPosition(glm::vec2 uiPoint);

  // The placement an object is laid out with (its RectTransform's, or a stretch over the parent).
  static RectPlacement placementOf(const GameObject& object);
  // The frame of any object of a UI tree; an object outside every canvas is placed on the
  // bare screen at scale 1.
  static UiFrame frameOf(const GameObject& object);
  static UiFrame frameOf(const GameObject& object, glm::vec2 screenSize);
};

}  // namespace eng
