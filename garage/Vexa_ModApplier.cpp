/*
 * Finds a car's upgrade managers on demand and remembers them in the applier's own fields, so
 * callers go through one object instead of walking the car each time. The accessors share one
 * template, which returns a remembered manager only while it lives. When the component is enabled
 * it also hands itself to the scene's active upgrade items, which then read the car's levels
 * through upgradeManager().
 */
#include "garage/Vexa_ModApplier.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "garage/Vexa_UIModificationUpgrade.h"
#include "upgrades/Vexa_VehicleUpgrade_DecalManager.h"
#include "upgrades/Vexa_VehicleUpgrade_NeonManager.h"
#include "upgrades/Vexa_VehicleUpgrade_PaintManager.h"
#include "upgrades/Vexa_VehicleUpgrade_SirenManager.h"
#include "upgrades/Vexa_VehicleUpgrade_SpoilerManager.h"
#include "upgrades/Vexa_VehicleUpgrade_UpgradeManager.h"
#include "upgrades/Vexa_VehicleUpgrade_WheelManager.h"

// A cache that found nothing, or holds a manager being destroyed, is looked up again next
// time: the lookup is a short walk of the car's own objects.
template <class Manager>
Manager* Vexa_ModApplier::cached(eng::Ref<Manager>& cache) {
  Manager* alive = cache.get();
  if (alive && !alive->isDestroyed()) return alive;
  Manager* found = gameObject().getComponentInChildren<Manager>(true);
  cache.reset(found);
  return found;
}

Vexa_VehicleUpgrade_UpgradeManager* Vexa_ModApplier::upgradeManager() { return cached(_upgradeManager); }
Vexa_VehicleUpgrade_PaintManager* Vexa_ModApplier::paintManager() { return cached(_paintManager); }
Vexa_VehicleUpgrade_WheelManager* Vexa_ModApplier::wheelManager() { return cached(_wheelManager); }
Vexa_VehicleUpgrade_DecalManager* Vexa_ModApplier::decalManager() { return cached(_decalManager); }
Vexa_VehicleUpgrade_SpoilerManager* Vexa_ModApplier::spoilerManager() { return cached(_spoilerManager); }
Vexa_VehicleUpgrade_NeonManager* Vexa_ModApplier::neonManager() { return cached(_neonManager); }
Vexa_VehicleUpgrade_SirenManager* Vexa_ModApplier::sirenManager() { return cached(_sirenManager); }

void Vexa_ModApplier::onEnabled() {
  // Reaches only the items active at this moment; an item enabled later looks up the applier
  // itself in its own onEnabled.
  for (auto* item : scene().findAllActive<Vexa_UIModificationUpgrade>()) item->applier.reset(this);
}
