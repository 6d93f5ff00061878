/*
 * Sells and fits spoilers through the active spoiler manager, with one stored index per car
 * standing for both the fitted and the purchased one. Fitting is followed by a fresh purchase
 * check, so the entry reflects what the manager did.
 */
#include "garage/Vexa_UI_Spoiler.h"

#include "engine/core/Engine.h"
#include "upgrades/CarKeys.h"
#include "upgrades/Vexa_VehicleUpgrade_SpoilerManager.h"

namespace {
Vexa_VehicleUpgrade_SpoilerManager* spoilers(const eng::Scene& scene) {
  return scene.findFirstActive<Vexa_VehicleUpgrade_SpoilerManager>();
}
}  // namespace

std::string Vexa_UI_Spoiler::fittedKey() const {
  auto* manager = spoilers(scene());
  // With no manager the key carries no car name; it is then only read, since recordPurchase writes
  // nothing in that case.
  return manager ? upgrades::carKey(manager->gameObject(), "SelectedSpoiler") : std::string("SelectedSpoiler");
}

// Never reset to false: a siren fitted once this visit stays purchased.
void Vexa_UI_Spoiler::updatePurchased() {
  // The default -1 keeps a car without a stored spoiler from matching index 0.
  if (index == -1 || eng::activePrefs().getInt(fittedKey(), -1) == index) purchased = true;
}

void Vexa_UI_Spoiler::Upgrade() {
  if (auto* manager = spoilers(scene())) manager->Upgrade(index);
  CheckPurchase();
}

void Vexa_UI_Spoiler::recordPurchase(eng::PrefsBatch& purchase) {
  if (spoilers(scene())) purchase.setInt(fittedKey(), index);
}
