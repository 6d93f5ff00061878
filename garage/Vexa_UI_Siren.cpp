/*
 * Sells and fits sirens through the active siren manager, using one stored number per car: the
 * index of its fitted siren. Purchase state is derived from that number, so there is no separate
 * list of owned sirens.
 */
#include "garage/Vexa_UI_Siren.h"

#include "engine/core/Engine.h"
#include "upgrades/CarKeys.h"
#include "upgrades/Vexa_VehicleUpgrade_SirenManager.h"

namespace {
Vexa_VehicleUpgrade_SirenManager* sirens(const eng::Scene& scene) {
  return scene.findFirstActive<Vexa_VehicleUpgrade_SirenManager>();
}
}  // namespace

std::string Vexa_UI_Siren::fittedKey() const {
  auto* manager = sirens(scene());
  return manager ? upgrades::carKey(manager->gameObject(), "SelectedSiren") : std::string("SelectedSiren");
}

// Never reset to false: a siren fitted once this visit stays purchased.
void Vexa_UI_Siren::updatePurchased() {
  // A missing key reads as -1, which matches no real siren: with 2 stored, only the entry of index
  // 2 becomes purchased here.
  if (index == -1 || eng::activePrefs().getInt(fittedKey(), -1) == index) purchased = true;
}

void Vexa_UI_Siren::Upgrade() {
  if (auto* manager = sirens(scene())) manager->Upgrade(index);
  CheckPurchase();
}

void Vexa_UI_Siren::recordPurchase(eng::PrefsBatch& purchase) {
  // The car has a single slot, so recording 3 replaces an earlier 1.
  if (sirens(scene())) purchase.setInt(fittedKey(), index);
}
