#pragma once
// What the engine, handling and brake upgrades share: a level from 0 to 5 for the car,
// stored under the car's root name + a suffix, turned into one property of the car's vehicle
// controller by linear interpolation between the car's own value (read once, when the
// component is created) and a maximum.
//
// - Writing a level above 5 is refused; there is no lower bound, and a negative level applies
//   the car's own value.
// - On every enable the stored level is applied from the same own value, so a car shown,
//   hidden and shown again never compounds. A stored level of 6 or more is ignored (the level
//   in memory is applied instead) and left in the store. Enabling never writes the store.
// - Only UpdateStats (the shop's upgrade) stores the level.
// - Each frame the maximum rises to the controller's current value if that is higher, so the
//   maximum never stays below what the car has now, whoever set it.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>

namespace veh {
class VehicleController;
}

namespace upgrades {

class UpgradeStat : public eng::Component {
 public:
  static constexpr int kMaxLevel = 5;

  // own + clamp(level / 5, 0, 1) * (maximum - own), in single precision.
  static float valueForLevel(float own, float maximum, int level);

  int level() const { return level_; }
  // Stores the level when it is 5 or less; otherwise leaves it unchanged and returns false.
  bool setLevel(int level);
  float ownValue() const { return own_; }
  float maximum = 0;  // the level-5 value; set per car template, rises by itself

  // Applies the current level to the controller and stores it under the car's key.
  void UpdateStats();
  std::string key() const;
  veh::VehicleController* carController() const { return carController_.get(); }

  void onCreated() override;
  void onEnabled() override;
  void onUpdate() override;

 protected:
  UpgradeStat(float defaultMaximum, const char* keySuffix) : maximum(defaultMaximum), suffix_(keySuffix) {}
  // The controller property this upgrade drives.
  virtual float& controllerValue(veh::VehicleController& car) const = 0;

 private:
  bool haveController();
  void apply(int level);

  eng::Ref<veh::VehicleController> carController_;
  int level_ = 0;
  float own_ = 0;
  const char* suffix_;
  bool warnedNoController_ = false;
};

}  // namespace upgrades
