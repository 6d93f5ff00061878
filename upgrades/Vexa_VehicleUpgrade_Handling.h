#pragma once
// The handling upgrade of a car: levels 0 to 5 between the car's own value and maxHandling
// of the traction-assist strength (0 to 1),
// stored under car root name + "HandlingLevel". See UpgradeStat for the rules.
#include "engine/core/Fields.h"
#include "upgrades/UpgradeStat.h"

class Vexa_VehicleUpgrade_Handling : public upgrades::UpgradeStat {
 public:
  static constexpr float kDefaultMaximum = 0.4f;
  Vexa_VehicleUpgrade_Handling() : UpgradeStat(kDefaultMaximum, "HandlingLevel") {}

  static void describeFields(eng::FieldList<Vexa_VehicleUpgrade_Handling>& f);

  int handlingLevel() const { return level(); }
  bool setHandlingLevel(int value) { return setLevel(value); }
  float defHandling() const { return ownValue(); }
  float maxHandling() const { return maximum; }

 protected:
  float& controllerValue(veh::VehicleController& car) const override;
};
