#pragma once
// What hard knocks do to a car: every collision adds to the damage total, and a hard enough
// hit from the side tears off the wheel nearest to it. The loose wheel becomes a physics
// object of its own and the car's stability is broken (the race ends on it) until a repair
// puts every wheel back. Sits on the car's root object beside the VehicleController.
#include "engine/core/Collision.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <vector>

namespace eng {
class GameObject;
}

namespace veh {

class WheelCollider;

class VehicleDamage : public eng::Component {
 public:
  // Settings.
  float minimumImpact = 2.0f;        // m/s of closing speed below which a knock leaves no mark
  float wheelTearOffImpact = 9.0f;   // m/s of sideways closing speed that tears off a wheel
  float sideImpactFraction = 0.6f;   // how much of the hit must come from the side (0 to 1)
  float looseWheelMass = 20.0f;      // kg

  // Set by whoever wants the car mended (a replay, a repair pad); the next step repairs.
  bool repairRequested = false;

  static void describeFields(eng::FieldList<VehicleDamage>& f);

  bool isStabilityBroken() const { return stabilityBroken_; }
  float totalDamage() const { return totalDamage_; }  // sum of impact speeds above the minimum, m/s
  int detachedWheelCount() const;

  // relativeVelocity: the other side's velocity minus the car's; normal: out of the other side into the car.
  void takeImpact(const glm::vec3& relativeVelocity, const glm::vec3& worldPoint, const glm::vec3& normal);
  void tearOff(WheelCollider& wheel);
  void repair();

  void onCollision(const eng::Collision& collision) override;
  void onPhysicsStep() override;
  void onUpdate() override;
  void onDestroyed() override;

 private:
  struct Detached {
    eng::Ref<WheelCollider> wheel;
    eng::Ref<eng::GameObject> looseObject;
    eng::Ref<eng::GameObject> originalParent;
    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1, 0, 0, 0};
    bool looseObjectIsOwn = false;  // made for a wheel without a model
  };
  WheelCollider* wheelNearest(const glm::vec3& worldPoint) const;
  void reattach(Detached& detached);
  void applyRequestedRepair();

  void tearOffPendingWheel();

  std::vector<Detached> detached_;
  eng::Ref<WheelCollider> pendingTearOff_;  // torn off before the next step, not inside contact reports
  bool stabilityBroken_ = false;
  float totalDamage_ = 0;
};

}  // namespace veh
