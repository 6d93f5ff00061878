/*
 * Ties a shop entry to the neon manager of the car shown. On enabling, the entry copies its colour
 * key from that manager, and the key joined with the car's name decides whether the colour is
 * owned and where a purchase is stored. The manager is searched for on each use instead of being
 * kept, and each use allows for there being none.
 */
#include "garage/Vexa_UI_Neon.h"

#include "engine/core/Engine.h"
#include "upgrades/CarKeys.h"
#include "upgrades/Vexa_VehicleUpgrade_NeonManager.h"

void Vexa_UI_Neon::describeFields(eng::FieldList<Vexa_UI_Neon>& f) {
  f.add("key", &Vexa_UI_Neon::key);
  describeItemFields(f);
}

Vexa_VehicleUpgrade_NeonManager* Vexa_UI_Neon::manager() const {
  return scene().findFirstActive<Vexa_VehicleUpgrade_NeonManager>();
}

// Car root name + the colour's key: the key the neon manager writes when it fits the colour.
std::string Vexa_UI_Neon::ownershipKey() const {
  auto* neons = manager();
  return neons ? upgrades::carKey(neons->gameObject(), key) : key;
}

void Vexa_UI_Neon::onEnabled() {
  if (auto* neons = manager()) {
    // Array order is index order: 0 gives red, 5 gives white; any other index leaves key as it
    // was.
    const std::string* keys[] = {&neons->red, &neons->green, &neons->blue, &neons->yellow, &neons->orange, &neons->white};
    if (index >= 0 && index < 6) key = *keys[index];
  }
  CheckPurchase();
}

// Index -1 needs no stored key, so it always counts as purchased.
void Vexa_UI_Neon::updatePurchased() { purchased = index == -1 || eng::activePrefs().hasKey(ownershipKey()); }

void Vexa_UI_Neon::Upgrade() {
  if (auto* neons = manager()) neons->Upgrade(index);
  CheckPurchase();
}

void Vexa_UI_Neon::recordPurchase(eng::PrefsBatch& purchase) {
  // Without a manager ownershipKey() is the bare colour key, which names no car, so nothing is
  // recorded.
  if (index >= 0 && index < 6 && manager()) purchase.setInt(ownershipKey(), 1);
}
