#pragma once
// Fades or locks a whole panel at once: its alpha multiplies every graphic below it, and a
// group that is not interactable or does not block raycasts takes its subtree out of pointer
// routing (a panel fading out should not swallow clicks).
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace eng {

class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;

  CanvasGroup() { ++alive_; }
  ~CanvasGroup() override { --alive_; }
  CanvasGroup(const CanvasGroup&) = delete;
  CanvasGroup& operator=(const CanvasGroup&) = delete;

  static void describeFields(FieldList<CanvasGroup>& f);

  // Whether no enabled group on this object or above it switches interaction off. (Alpha and
  // raycast blocking are gathered while walking the tree down instead.)
  static bool interactableAt(const GameObject& object);

 private:
  // Most screens have no group at all; while none exists, no control needs to look upwards.
  static inline int alive_ = 0;
};

}  // namespace eng
