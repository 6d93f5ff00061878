#include "vehicle/SteeringWheelControl.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace veh {

void SteeringWheelControl::describeFields(eng::FieldList<SteeringWheelControl>& f) {
  f.add("maxAngle", &SteeringWheelControl::maxAngle);
  f.add("returnSpeed", &SteeringWheelControl::returnSpeed);
}

float SteeringWheelControl::steer() const {
  if (maxAngle <= 0) return 0;
  return std::clamp(angle_ / maxAngle, -1.0f, 1.0f);
}

// Clockwise degrees from straight up, in UI space (y up).
float SteeringWheelControl::pointerAngle(glm::vec2 uiPoint) const {
  glm::vec2 centre = eng::RectTransform::frameOf(gameObject()).toScreenPoint(glm::vec2(0.0f));
  glm::vec2 d = uiPoint - centre;
  return glm::degrees(std::atan2(d.x, d.y));
}

void SteeringWheelControl::onPointerDown(const eng::PointerEvent& e) {
  grabbed_ = true;
  lastPointerAngle_ = pointerAngle(e.position);
}

// The pointer has already travelled from the press to here: that turn counts too.
void SteeringWheelControl::onBeginDrag(const eng::PointerEvent& e) {
  if (!grabbed_) lastPointerAngle_ = pointerAngle(e.pressPosition);
  grabbed_ = true;
  onDrag(e);
}

void SteeringWheelControl::onDrag(const eng::PointerEvent& e) {
  float now = pointerAngle(e.position);
  float turned = now - lastPointerAngle_;
  // Crossing straight down flips atan2 by a whole turn; the hand only moved a little.
  if (turned > 180.0f) turned -= 360.0f;
  if (turned < -180.0f) turned += 360.0f;
  lastPointerAngle_ = now;
  angle_ = std::clamp(angle_ + turned, -maxAngle, maxAngle);
  showAngle();
}

void SteeringWheelControl::onUpdate() {
  if (grabbed_ || angle_ == 0) return;
  float back = returnSpeed * eng::engine().time().unscaledDeltaTime();
  angle_ = angle_ > 0 ? std::max(0.0f, angle_ - back) : std::min(0.0f, angle_ + back);
  showAngle();
}

void SteeringWheelControl::onDisabled() {
  grabbed_ = false;
  angle_ = 0;
  showAngle();
}

void SteeringWheelControl::showAngle() {
  // UI rotations about +Z turn anticlockwise on screen, the wheel's angle counts clockwise.
  gameObject().setLocalRotation(glm::angleAxis(glm::radians(-angle_), glm::vec3(0, 0, 1)));
}

}  // namespace veh
