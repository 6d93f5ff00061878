#pragma once
// A flat mesh drawn as the car's shadow, inside the car's hierarchy: every frame it lies flat
// under the car at a height taken from the rear-left wheel, turned with the car's heading,
// and hides while the car is tilted far over (on two wheels, on its side or on its roof).
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/render/MeshRenderer.h"

#include <glm/gtc/quaternion.hpp>

namespace veh {
class VehicleController;
}

class Vexa_VehicleShadow : public eng::Component {
 public:
  // Largest components of the car's yaw-free rotation that still count as upright: about 41°
  // of roll and 47° of pitch.
  static constexpr float kMaxRollComponent = 0.35f;
  static constexpr float kMaxPitchComponent = 0.4f;

  eng::Ref<veh::VehicleController> vehicleController;
  eng::Ref<eng::MeshRenderer> meshRenderer;
  // How far below the rear-left wheel's lowest reach the shadow lies, in the parent's units.
  // The default suits a car whose origin sits 0.9 above that point; a car whose origin is on
  // its ground line sets about 0.
  float extraDrop = 0.9f;

  static void describeFields(eng::FieldList<Vexa_VehicleShadow>& f);

  static bool isUpright(const glm::quat& carRotation);
  static float headingDegrees(const glm::quat& carRotation);

  void onStart() override;
  void onUpdate() override;

 private:
  void placeUnder(const veh::VehicleController& car);
  bool warnedMissing_ = false;
};
