#pragma once
// The engine upgrade of a car: levels 0 to 5 between the car's own value and maxEngine
// of the maximum engine torque (N·m),
// stored under car root name + "EngineLevel". See UpgradeStat for the rules.
#include "engine/core/Fields.h"
#include "upgrades/UpgradeStat.h"

class Vexa_VehicleUpgrade_Engine : public upgrades::UpgradeStat {
 public:
  static constexpr float kDefaultMaximum = 750.0f;
  Vexa_VehicleUpgrade_Engine() : UpgradeStat(kDefaultMaximum, "EngineLevel") {}

  static void describeFields(eng::FieldList<Vexa_VehicleUpgrade_Engine>& f);

  int engineLevel() const { return level(); }
  bool setEngineLevel(int value) { return setLevel(value); }
  float defEngine() const { return ownValue(); }
  float maxEngine() const { return maximum; }

 protected:
  float& controllerValue(veh::VehicleController& car) const override;
};
