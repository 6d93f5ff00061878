#pragma once
// A flat mesh drawn as the car's shadow, inside the car's hierarchy: every frame it lies flat
// under the car at a height taken from the rear-left wheel, turned with the car's heading,
// and hides while the car is tilted far over (on two wheels, on its side or on its roof).
// It also hides while a sun casts real shadows (a quality level with a shadow map and a
// directional light that casts): the car then has its true shadow, and a second, darker
// patch under it read as a black slab.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/render/Light.h"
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
  // True when this light is a sun whose shadows the renderer draws at the current quality.
  static bool castsSunShadows(const eng::Light* light);
  static float headingDegrees(const glm::quat& carRotation);
  // The turn about the vertical to a heading in degrees; its conjugate is the turn back, bit
  // for bit the turn by minus the heading.
  static glm::quat headingTurn(float heading);
  static glm::quat lyingFlatTurnedTo(float heading);

  void onStart() override;
  void onUpdate() override;

 private:
  static bool isUprightOnceUnturned(const glm::quat& carRotation, const glm::quat& unturn);
  static glm::quat lyingFlatTurnedBy(const glm::quat& turn);
  void placeUnder(const veh::VehicleController& car, const glm::quat& turn);
  bool warnedMissing_ = false;
  eng::Ref<eng::Light> sun_;  // the scene's shadow-casting directional light, found at start
};
