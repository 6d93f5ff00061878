#pragma once
// The shop's one place to raise a car's engine, handling and brake levels and to read all
// three. The car template gives the manager three children, "Engine", "Brake" and
// "Handling", each with its upgrade component; the manager takes the first active one of each
// kind on its object or below it before its first frame (or at the first upgrade, if the
// shop calls before that frame).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Vexa_VehicleUpgrade_Engine;
class Vexa_VehicleUpgrade_Handling;
class Vexa_VehicleUpgrade_Brake;

class Vexa_VehicleUpgrade_UpgradeManager : public eng::Component {
 public:
  // Copies of the components' levels, refreshed every frame while all three are present
  // (and right after each upgrade, so the shop shows the new level at once).
  int engineLevel = 0;
  int brakeLevel = 0;
  int handlingLevel = 0;

  // Each raises its level by one unless that would pass 5, then applies and stores it (so a
  // call at level 5 stores 5 again). A car without that component logs it and changes nothing.
  void UpgradeEngine();
  void UpgradeHandling();
  void UpgradeBrake();

  // The car's upgrade of each kind, null when it has none (looked up at the first call if the
  // manager has not started yet).
  Vexa_VehicleUpgrade_Engine* engine() {
    findComponentsOnce();
    return engine_.get();
  }
  Vexa_VehicleUpgrade_Handling* handling() {
    findComponentsOnce();
    return handling_.get();
  }
  Vexa_VehicleUpgrade_Brake* brake() {
    findComponentsOnce();
    return brake_.get();
  }

  void onStart() override;
  void onUpdate() override;

 private:
  void findComponents();
  void findComponentsOnce() {
    if (!found_) findComponents();
  }
  void copyLevels();
  template <class Upgrade>
  void raise(Upgrade* upgrade, const char* kind);

  eng::Ref<Vexa_VehicleUpgrade_Engine> engine_;
  eng::Ref<Vexa_VehicleUpgrade_Brake> brake_;
  eng::Ref<Vexa_VehicleUpgrade_Handling> handling_;
  bool found_ = false;
};
