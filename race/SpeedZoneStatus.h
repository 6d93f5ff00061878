#pragma once
// The verdict line of a speed zone's gauge: inside a zone a drift scores only at or above the
// zone's minimum speed, so the gauge says in words whether the car is there ("TOO SLOW" /
// "FAST ENOUGH") and colours the car's speed to match, red below the minimum and green at it.
// Sits on the gauge's content, which is shown only inside a zone.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

#include <glm/glm.hpp>

#include <string>

namespace eng {
class Label;
}
namespace veh {
class VehicleController;
}
class Vexa_PlayerManager;

class SpeedZoneStatus : public eng::Component {
 public:
  eng::Ref<eng::Label> statusText;
  eng::Ref<eng::Label> speedText;  // optional: the car's speed, coloured with the verdict
  std::string slowText = "TOO SLOW";
  std::string fastText = "FAST ENOUGH";
  glm::vec4 slowColor{1.0f, 0.3f, 0.25f, 1.0f};
  glm::vec4 fastColor{0.3f, 0.9f, 0.4f, 1.0f};

  static void describeFields(eng::FieldList<SpeedZoneStatus>& f);

  // Fast enough to score in a zone: at or above its minimum, as the scorer counts it.
  static bool fastEnough(float speed, float minimum) { return speed >= minimum; }

  void onUpdate() override;

 private:
  const Vexa_PlayerManager* scorerOf(const veh::VehicleController* car);
  eng::Ref<Vexa_PlayerManager> scorer_;
};
