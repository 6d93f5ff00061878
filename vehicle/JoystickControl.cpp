/*
 * Keeps one piece of state, the pointer's offset from the stick's centre: moveTo() and release()
 * set it and redraw the knob, and value() turns it into a deflection when asked.
 */
#include "vehicle/JoystickControl.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace veh {

void JoystickControl::describeFields(eng::FieldList<JoystickControl>& f) {
  f.add("knob", &JoystickControl::knob);
  f.add("radius", &JoystickControl::radius);
  f.add("deadZone", &JoystickControl::deadZone);
}

glm::vec2 JoystickControl::value() const {
  if (radius <= 0) return glm::vec2(0.0f);
  glm::vec2 v = offset_ / radius;
  float length = glm::length(v);
  // With a dead zone of 0.08, a length of 0.54 gives 0.46 / 0.92 = 0.5. Returning here also avoids
  // dividing by a zero length.
  if (length <= deadZone) return glm::vec2(0.0f);
  // Rescale past the dead zone so full travel still gives full deflection.
  return v / length * ((length - deadZone) / (1.0f - deadZone));
}

void JoystickControl::moveTo(glm::vec2 uiPoint) {
  glm::vec2 local;
  if (!eng::RectTransform::frameOf(gameObject()).toLocalPoint(uiPoint, local)) return;
  float length = glm::length(local);
  // Beyond the rim the direction is kept and the length cut to the radius.
  offset_ = length > radius && length > 0 ? local * (radius / length) : local;
  showKnob();
}

void JoystickControl::release() {
  offset_ = glm::vec2(0.0f);
  showKnob();
}

void JoystickControl::showKnob() {
  eng::GameObject* k = knob.get();
  if (!k) return;
  if (auto* rect = k->getComponent<eng::RectTransform>()) rect->anchoredPosition = offset_;
}

}  // namespace veh
