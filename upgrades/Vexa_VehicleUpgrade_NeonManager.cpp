/*
 * Loads the car's neon lights and passes switching to the shared lights_ object, adding the
 * storage keys for the choice and for colour ownership.
 */
#include "upgrades/Vexa_VehicleUpgrade_NeonManager.h"

void Vexa_VehicleUpgrade_NeonManager::describeFields(eng::FieldList<Vexa_VehicleUpgrade_NeonManager>& f) {
  // The list lives inside lights_ and `neon` is only a reference to it, which no member pointer
  // can name, so it needs its own reader.
  f.addCustom("neon", [](Vexa_VehicleUpgrade_NeonManager& m, const eng::json& j, const eng::FieldContext& ctx) {
     eng::readField(j, m.lights_.parts, ctx);
   })
      .add("red", &Vexa_VehicleUpgrade_NeonManager::red)
      .add("green", &Vexa_VehicleUpgrade_NeonManager::green)
      .add("blue", &Vexa_VehicleUpgrade_NeonManager::blue)
      .add("white", &Vexa_VehicleUpgrade_NeonManager::white)
      .add("orange", &Vexa_VehicleUpgrade_NeonManager::orange)
      .add("yellow", &Vexa_VehicleUpgrade_NeonManager::yellow);
}

// Follows the choice order, not the order the fields are declared in: 3 is yellow, though white is
// declared fourth. The static empty string keeps the returned reference valid after the call.
const std::string& Vexa_VehicleUpgrade_NeonManager::colorKey(int index) const {
  static const std::string none;
  switch (index) {
    case 0: return red;
    case 1: return green;
    case 2: return blue;
    case 3: return yellow;
    case 4: return orange;
    case 5: return white;
    default: return none;
  }
}

void Vexa_VehicleUpgrade_NeonManager::CheckUpgrades() { lights_.checkUpgrades(*this, "SelectedNeon", "neon light"); }

void Vexa_VehicleUpgrade_NeonManager::Upgrade(int index) {
  if (!lights_.fit(*this, index, "neon light")) return;
  // Choice 2 stores 1 under the "Neon_Blue" key. −1 and choices above 5 have no colour key, so
  // only the selection is stored.
  if (index >= 0 && index <= 5) eng::activePrefs().setInt(upgrades::carKey(gameObject(), colorKey(index)), 1);
  eng::activePrefs().setInt(upgrades::carKey(gameObject(), "SelectedNeon"), lights_.selectedIndex);
}
