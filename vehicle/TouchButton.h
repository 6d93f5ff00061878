#pragma once
// An on-screen pedal or arrow: held while the pointer is pressed on it, let go when the
// pointer lifts or slides off it.
#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"

namespace veh {

class TouchButton : public eng::Component, public eng::PointerHandler {
 public:
  bool held() const { return held_ && isActiveAndEnabled(); }

  unsigned handledPointerEvents() const override { return eng::kPointerDown | eng::kPointerUp | eng::kPointerExit; }
  void onPointerDown(const eng::PointerEvent&) override { held_ = true; }
  void onPointerUp(const eng::PointerEvent&) override { held_ = false; }
  void onPointerExit(const eng::PointerEvent&) override { held_ = false; }
  void onDisabled() override { held_ = false; }

 private:
  bool held_ = false;
};

}  // namespace veh
