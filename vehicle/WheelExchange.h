#pragma once
// Fitting other wheels to a car without spawning it again: the car's own wheel models are
// hidden, a copy of the wheel template takes each one's place (mirrored on the car's right,
// so the face of the wheel always looks outwards) and becomes the wheel's visual model, so it
// spins and steers at once. With fitting asked for, each wheel collider takes the new
// model's size, and the car stands and drives on it from the next physics step.
//
// Sits on the car's root object once wheels have been exchanged, remembering the car's own
// models and sizes for the way back.
#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <glm/gtc/quaternion.hpp>

#include <string>
#include <vector>

namespace eng {
class GameObject;
}

namespace veh {

class VehicleController;
class WheelCollider;

class WheelExchange : public eng::Component {
 public:
  // Replaces whatever wheels are fitted (the car's own or earlier ones) by copies of the template.
  static void changeWheels(VehicleController& car, const eng::Template& wheelModel, bool fitColliders = true);
  // The car's own wheel models and sizes again; nothing happens to a car that kept them.
  static void restoreOwnWheels(VehicleController& car);
  // Half the largest size of the model's mesh bounds, measured along the model's own axes
  // (its scale included, its place and turn left out): a wheel's radius for a model whose
  // largest size is its diameter. 0 for a model without meshes.
  static float radiusOf(const eng::GameObject& model);

  // The file of the template fitted last, empty when the car wears its own wheels.
  const std::string& fittedTemplate() const { return fitted_; }

 private:
  struct Slot {
    eng::Ref<WheelCollider> wheel;
    eng::Ref<eng::GameObject> ownModel;
    float ownRadius = 0;
    glm::quat ownModelOffset{1, 0, 0, 0};
    eng::Ref<eng::GameObject> copy;
  };
  void rememberOwnWheels(VehicleController& car);
  void fit(Slot& slot, const eng::Template& wheelModel, bool fitColliders);
  void removeCopy(Slot& slot);
  eng::GameObject& placeCopy(Slot& slot, const eng::Template& wheelModel);

  eng::Ref<VehicleController> car_;
  std::vector<Slot> slots_;
  std::string fitted_;
};

}  // namespace veh
