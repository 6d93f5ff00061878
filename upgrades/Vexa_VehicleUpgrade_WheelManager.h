#pragma once
// Fits the wheel model chosen in the shop (an entry of the "SelectableWheels" data asset,
// stored under car root name + "SelectedWheel") through the vehicle layer's wheel exchange,
// with the wheel colliders sized to the model, every time the car becomes active. −1, the
// default, keeps the template's own wheels.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "upgrades/CarKeys.h"

#include <string>

namespace veh {
class VehicleController;
}

class Vexa_VehicleUpgrade_WheelManager : public eng::Component {
 public:
  // Stores the index, then fits that wheel. An index that names no entry of the wheels asset
  // is refused with a logged error: nothing is stored and the car keeps its wheels.
  void UpdateWheel(int wheelIndex);
  std::string key() const;

  void onCreated() override;
  void onEnabled() override;

 private:
  bool fit(int wheelIndex);
  static int wheelCount();

  eng::Ref<veh::VehicleController> carController_;
  upgrades::BadIndexLog badIndex_;
};
