/*
 * Mirrors a button's usable state onto its cover by checking it each frame, so code that opens or
 * closes levels need not know about covers.
 */
#include "missions/LockBadge.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

void LockBadge::describeFields(eng::FieldList<LockBadge>& f) {
  f.add("button", &LockBadge::button).add("badge", &LockBadge::badge);
}

void LockBadge::onLateUpdate() {
  if (!button || !badge) return;
  bool locked = !button->interactable;
  // Switched only on a difference, to avoid a needless call every frame.
  if (badge->activeSelf() != locked) badge->setActive(locked);
}
