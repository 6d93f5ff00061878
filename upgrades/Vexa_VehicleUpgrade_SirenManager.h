#pragma once
// Shows the car's fitted siren (stored under car root name + "SelectedSiren", −1 none) every
// time the car becomes active. A car without sirens simply has no siren manager.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "upgrades/SwitchedParts.h"
#include "upgrades/Vexa_VehicleUpgrade_Siren.h"

#include <vector>

class Vexa_VehicleUpgrade_SirenManager : public eng::Component {
 public:
  std::vector<eng::Ref<Vexa_VehicleUpgrade_Siren>>& sirens = sirens_.parts;  // index = the siren choice

  static void describeFields(eng::FieldList<Vexa_VehicleUpgrade_SirenManager>& f);

  void CheckUpgrades();
  // Fits siren `index` (−1 none) and stores it. An index that names no siren is refused with
  // a logged error; nothing is stored.
  void Upgrade(int index);
  int selectedIndex() const { return sirens_.selectedIndex; }

  void onEnabled() override { CheckUpgrades(); }

 private:
  upgrades::SwitchedParts<Vexa_VehicleUpgrade_Siren> sirens_;
};
