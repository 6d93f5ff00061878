#pragma once
// The main menu's camera: orbits the showroom car, turning slowly by itself, and follows the
// player's drag. The shop's controls switch the turning off or set the angles directly.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

namespace eng {
struct PointerEvent;
}

class Vexa_ShowroomCamera : public eng::Component {
 public:
  static constexpr float kDragScale = 0.02f;   // degrees per pixel at dragSpeed 1
  static constexpr float kEaseRate = 10.0f;    // per second of real time

  eng::Ref<eng::GameObject> target;
  float distance = 8;
  bool orbitingNow = true;
  float orbitSpeed = 5;  // degrees per second of game time
  bool smooth = true;
  float minY = 5;
  float maxY = 35;
  bool draggingNow = false;
  float dragSpeed = 10;
  float orbitX = 0;  // yaw, degrees; never wrapped
  float orbitY = 0;  // pitch, degrees; kept within [minY, maxY]

  static void describeFields(eng::FieldList<Vexa_ShowroomCamera>& f);

  void OnDrag(const eng::PointerEvent& event);
  void ToggleAutoRotation(bool state) { orbitingNow = state; }
  void SetDrag(bool state) { draggingNow = state; }
  static float ClampAngle(float angle, float min, float max);

  void onLateUpdate() override;
};
