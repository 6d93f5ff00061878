#pragma once
// The brake upgrade of a car: levels 0 to 5 between the car's own value and maxBrake
// of the brake torque (N·m per wheel),
// stored under car root name + "BrakeLevel". See UpgradeStat for the rules.
#include "engine/core/Fields.h"
#include "upgrades/UpgradeStat.h"

class Vexa_VehicleUpgrade_Brake : public upgrades::UpgradeStat {
 public:
  static constexpr float kDefaultMaximum = 4000.0f;
  Vexa_VehicleUpgrade_Brake() : UpgradeStat(kDefaultMaximum, "BrakeLevel") {}

  static void describeFields(eng::FieldList<Vexa_VehicleUpgrade_Brake>& f);

  int brakeLevel() const { return level(); }
  bool setBrakeLevel(int value) { return setLevel(value); }
  float defBrake() const { return ownValue(); }
  float maxBrake() const { return maximum; }

 protected:
  float& controllerValue(veh::VehicleController& car) const override;
};
