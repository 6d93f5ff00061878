#pragma once
// Shows the car's fitted neon under-glow (stored under car root name + "SelectedNeon", −1
// none) every time the car becomes active. Fitting a neon also records its colour as owned on
// this car: choices 0 to 5 are red, green, blue, yellow, orange and white, and the template
// must list its lights in that order for the ownership keys to name the right colours.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "upgrades/SwitchedParts.h"
#include "upgrades/Vexa_VehicleUpgrade_Neon.h"

#include <string>
#include <vector>

class Vexa_VehicleUpgrade_NeonManager : public eng::Component {
 public:
  std::vector<eng::Ref<Vexa_VehicleUpgrade_Neon>>& neon = lights_.parts;  // index = the neon choice
  // Ownership key suffixes of choices 0 to 5.
  std::string red = "Neon_Red";
  std::string green = "Neon_Green";
  std::string blue = "Neon_Blue";
  std::string white = "Neon_White";
  std::string orange = "Neon_Orange";
  std::string yellow = "Neon_Yellow";

  static void describeFields(eng::FieldList<Vexa_VehicleUpgrade_NeonManager>& f);

  void CheckUpgrades();
  // Fits neon `index` (−1 none), stores 1 under its colour key (choices 0 to 5), then stores
  // the choice. An index that names no light is refused with a logged error; nothing is stored.
  void Upgrade(int index);

  int selectedIndex() const { return lights_.selectedIndex; }
  // The ownership key suffix of a choice; empty above 5.
  const std::string& colorKey(int index) const;

  void onEnabled() override { CheckUpgrades(); }

 private:
  upgrades::SwitchedParts<Vexa_VehicleUpgrade_Neon> lights_;
};
