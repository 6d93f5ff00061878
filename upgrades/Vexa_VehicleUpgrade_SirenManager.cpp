/*
 * Loads the car's sirens and passes switching to the shared sirens_ object, storing the choice
 * under "SelectedSiren".
 */
#include "upgrades/Vexa_VehicleUpgrade_SirenManager.h"

void Vexa_VehicleUpgrade_SirenManager::describeFields(eng::FieldList<Vexa_VehicleUpgrade_SirenManager>& f) {
  f.addCustom("sirens", [](Vexa_VehicleUpgrade_SirenManager& m, const eng::json& j, const eng::FieldContext& ctx) {
    eng::readField(j, m.sirens_.parts, ctx);
  });
}

void Vexa_VehicleUpgrade_SirenManager::CheckUpgrades() { sirens_.checkUpgrades(*this, "SelectedSiren", "siren"); }

void Vexa_VehicleUpgrade_SirenManager::Upgrade(int index) {
  // A refused index returns here, before the store, so the previously stored choice survives.
  if (!sirens_.fit(*this, index, "siren")) return;
  eng::activePrefs().setInt(upgrades::carKey(gameObject(), "SelectedSiren"), sirens_.selectedIndex);
}
