/*
 * Keeps decal ownership under one stored key per index, with no car in it, while fitting goes
 * through the scene's active decal manager and then checks the purchase again.
 */
#include "garage/Vexa_UI_SetDecal.h"

#include "engine/core/Engine.h"
#include "upgrades/Vexa_VehicleUpgrade_DecalManager.h"

void Vexa_UI_SetDecal::updatePurchased() { purchased = eng::activePrefs().hasKey(ownershipKey()); }

void Vexa_UI_SetDecal::SetDecal() {
  if (auto* decals = scene().findFirstActive<Vexa_VehicleUpgrade_DecalManager>()) decals->SetDecalMaterial(index);
  CheckPurchase();
}
