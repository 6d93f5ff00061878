#pragma once
// An on-screen steering wheel: dragging turns it round its centre, up to maxAngle either way,
// and let go it turns back to the middle. The steer it gives is its angle over maxAngle.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/PointerHandler.h"

#include <glm/glm.hpp>

namespace veh {

class SteeringWheelControl : public eng::Component, public eng::PointerHandler {
 public:
  float maxAngle = 180.0f;     // degrees of turn for full lock
  float returnSpeed = 540.0f;  // degrees per second back to the middle once let go

  static void describeFields(eng::FieldList<SteeringWheelControl>& f);

  float steer() const;          // -1 full left to 1 full right
  float angle() const { return angle_; }  // degrees, positive clockwise (to the right)
  bool grabbed() const { return grabbed_; }

  unsigned handledPointerEvents() const override {
    return eng::kPointerDown | eng::kPointerUp | eng::kBeginDrag | eng::kDrag | eng::kEndDrag;
  }
  void onPointerDown(const eng::PointerEvent& e) override;
  void onPointerUp(const eng::PointerEvent&) override { grabbed_ = false; }
  void onBeginDrag(const eng::PointerEvent& e) override;
  void onDrag(const eng::PointerEvent& e) override;
  void onEndDrag(const eng::PointerEvent&) override { grabbed_ = false; }
  void onUpdate() override;
  void onDisabled() override;

 private:
  float pointerAngle(glm::vec2 uiPoint) const;
  void showAngle();

  float angle_ = 0;
  float lastPointerAngle_ = 0;
  bool grabbed_ = false;
};

}  // namespace veh
