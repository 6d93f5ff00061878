#include "missions/HideCursor.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"

void HideCursor::onStart() { apply(); }

// Switched on again after its first frame: hide the pointer again.
void HideCursor::onEnabled() {
  if (hasStarted()) apply();
}

void HideCursor::apply() {
  eng::Input& input = scene().engine().input();
  input.pointerLocked = true;
  input.pointerVisible = false;
  applied_ = true;
}

void HideCursor::onDisabled() {
  if (!applied_) return;
  eng::Input& input = scene().engine().input();
  input.pointerLocked = false;
  input.pointerVisible = true;
  applied_ = false;
}
