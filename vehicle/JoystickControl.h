#pragma once
// An on-screen stick: the knob follows the pointer within the base's radius and springs back
// to the middle when let go. Sideways is steering, up is throttle and down is brake.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandler.h"

#include <glm/glm.hpp>

namespace veh {

class JoystickControl : public eng::Component, public eng::PointerHandler {
 public:
  eng::Ref<eng::GameObject> knob;  // moved to show the stick's position (optional)
  float radius = 110.0f;           // canvas units of travel for full deflection
  float deadZone = 0.08f;

  static void describeFields(eng::FieldList<JoystickControl>& f);

  // x: -1 left to 1 right, y: -1 down to 1 up.
  glm::vec2 value() const;

  unsigned handledPointerEvents() const override {
    return eng::kPointerDown | eng::kPointerUp | eng::kBeginDrag | eng::kDrag | eng::kEndDrag;
  }
  void onPointerDown(const eng::PointerEvent& e) override { moveTo(e.position); }
  void onPointerUp(const eng::PointerEvent&) override { release(); }
  void onBeginDrag(const eng::PointerEvent& e) override { moveTo(e.position); }
  void onDrag(const eng::PointerEvent& e) override { moveTo(e.position); }
  void onEndDrag(const eng::PointerEvent&) override { release(); }
  void onDisabled() override { release(); }

 private:
  void moveTo(glm::vec2 uiPoint);
  void release();
  void showKnob();

  glm::vec2 offset_{0.0f};  // canvas units from the centre, within radius
};

}  // namespace veh
