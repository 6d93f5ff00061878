/*
 * Places the camera around its target from two angles, yaw in orbitX and pitch in orbitY. Dragging
 * and the shop's controls only change these angles; onLateUpdate adds the automatic turn, limits
 * the pitch and moves the camera, at once or eased.
 */
#include "garage/Vexa_ShowroomCamera.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/PointerHandler.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

void Vexa_ShowroomCamera::describeFields(eng::FieldList<Vexa_ShowroomCamera>& f) {
  using C = Vexa_ShowroomCamera;
  f.add("target", &C::target)
      .add("distance", &C::distance)
      .add("orbitingNow", &C::orbitingNow)
      .add("orbitSpeed", &C::orbitSpeed)
      .add("smooth", &C::smooth)
      .add("minY", &C::minY)
      .add("maxY", &C::maxY)
      .add("dragSpeed", &C::dragSpeed)
      .add("orbitX", &C::orbitX)
      .add("orbitY", &C::orbitY);
}

// At the default dragSpeed of 10, a drag of 50 pixels turns the camera by 50 * 10 * 0.02 = 10
// degrees.
void Vexa_ShowroomCamera::OnDrag(const eng::PointerEvent& event) {
  orbitX += event.delta.x * dragSpeed * kDragScale;
  orbitY -= event.delta.y * dragSpeed * kDragScale;
}

float Vexa_ShowroomCamera::ClampAngle(float angle, float min, float max) {
  // Takes off or adds one turn before limiting: with a range of 5 to 35, 380 becomes 20 and is
  // kept.
  if (angle < -360.0f) angle += 360.0f;
  else if (angle > 360.0f) angle -= 360.0f;
  if (angle < min) return min;
  if (angle > max) return max;
  return angle;
}

void Vexa_ShowroomCamera::onLateUpdate() {
  if (!target) {
    eng::log::warning("Camera target not found!");
    // Disabling the component keeps the warning from repeating every frame.
    setEnabled(false);
    return;
  }
  const eng::Time& time = scene().engine().time();
  if (orbitingNow) orbitX += time.deltaTime() * orbitSpeed;
  orbitY = ClampAngle(orbitY, minY, maxY);

  glm::quat wanted = eng::eulerDegrees(glm::vec3(orbitY, orbitX, 0.0f));
  // The offset is turned by the same rotation the camera takes, which keeps the target centred in
  // view.
  glm::vec3 wantedPosition = target->position() + wanted * glm::vec3(0.0f, 0.0f, -distance);
  eng::GameObject& self = gameObject();
  if (!smooth) {
    self.setPositionAndRotation(wantedPosition, wanted);
    return;
  }
  // Both factors stay within 0..1: a long frame lands on the pose instead of swinging past it.
  float ease = std::clamp(time.unscaledDeltaTime() * kEaseRate, 0.0f, 1.0f);
  self.setPositionAndRotation(glm::mix(self.position(), wantedPosition, ease), glm::slerp(self.rotation(), wanted, ease));
}
