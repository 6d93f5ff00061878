/*
 * Sells the level steps of one kind of upgrade and keeps its button in line with the car's level.
 * onUpdate reads the level through the stored applier, which is set when this item or a car's
 * applier is enabled, while OnClick looks up the active applier afresh. A purchase has a fixed
 * order: the tests, one batch with level and charge, the commit, and only then the shop call for
 * the car.
 */
#include "garage/Vexa_UIModificationUpgrade.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/PrefsBatch.h"
#include "garage/GaragePurchase.h"
#include "garage/ShopItemLook.h"
#include "garage/Vexa_ModApplier.h"
#include "garage/Vexa_ModHandler.h"
#include "profile/Vexa_API.h"
#include "upgrades/Vexa_VehicleUpgrade_Brake.h"
#include "upgrades/Vexa_VehicleUpgrade_Engine.h"
#include "upgrades/Vexa_VehicleUpgrade_Handling.h"
#include "upgrades/Vexa_VehicleUpgrade_UpgradeManager.h"

namespace {
// Indexed by the numeric value of UpgradeClass in OnClick's error message, so the order must match
// the enumeration.
const char* const kUpgradeClassNames[] = {"Speed", "Handling", "Brake"};

int levelOf(const Vexa_VehicleUpgrade_UpgradeManager& manager, Vexa_UIModificationUpgrade::UpgradeClass kind) {
  switch (kind) {
    case Vexa_UIModificationUpgrade::UpgradeClass::Speed: return manager.engineLevel;
    case Vexa_UIModificationUpgrade::UpgradeClass::Handling: return manager.handlingLevel;
    case Vexa_UIModificationUpgrade::UpgradeClass::Brake: return manager.brakeLevel;
  }
  return 0;
}

// The result can be null even when the car has an upgrade manager, so OnClick tests it before
// anything is charged.
upgrades::UpgradeStat* statOf(Vexa_VehicleUpgrade_UpgradeManager& manager,
                              Vexa_UIModificationUpgrade::UpgradeClass kind) {
  switch (kind) {
    case Vexa_UIModificationUpgrade::UpgradeClass::Speed: return manager.engine();
    case Vexa_UIModificationUpgrade::UpgradeClass::Handling: return manager.handling();
    case Vexa_UIModificationUpgrade::UpgradeClass::Brake: return manager.brake();
  }
  return nullptr;
}
}  // namespace

std::span<const char* const> enumNames(Vexa_UIModificationUpgrade::UpgradeClass) { return kUpgradeClassNames; }

void Vexa_UIModificationUpgrade::describeFields(eng::FieldList<Vexa_UIModificationUpgrade>& f) {
  using U = Vexa_UIModificationUpgrade;
  f.add("upgradeClass", &U::upgradeClass).add("upgradePrice", &U::upgradePrice).add("priceLabel", &U::priceLabel);
}

void Vexa_UIModificationUpgrade::onCreated() { priceImage.reset(garage::findPriceBadge(priceLabel.get())); }

void Vexa_UIModificationUpgrade::onEnabled() { applier.reset(scene().findFirstActive<Vexa_ModApplier>()); }

void Vexa_UIModificationUpgrade::onUpdate() {
  Vexa_VehicleUpgrade_UpgradeManager* manager = applier ? applier->upgradeManager() : nullptr;
  if (!manager) return;
  // A stored level above the maximum also counts as fully upgraded.
  fullyUpgraded = levelOf(*manager, upgradeClass) >= kMaxLevel;
  garage::showBadge(priceImage.get(), !fullyUpgraded);
  garage::setLabel(priceLabel.get(), fullyUpgraded ? "UPGRADED" : std::to_string(upgradePrice));
}

// The new level and the charge are committed together before the car takes the level (which
// stores the same value again), so a game killed in between keeps both or neither.
void Vexa_UIModificationUpgrade::OnClick() {
  if (Vexa_API::GetCurrency() < upgradePrice || fullyUpgraded) return;
  auto* shown = scene().findFirstActive<Vexa_ModApplier>();
  auto* shop = Vexa_ModHandler::Instance();
  Vexa_VehicleUpgrade_UpgradeManager* manager = shown ? shown->upgradeManager() : nullptr;
  if (!manager || !shop) return;
  // fullyUpgraded dates from the last onUpdate, so the level is read again from the car itself:
  // level 4 may still go to 5, level 5 is refused.
  if (levelOf(*manager, upgradeClass) > kMaxLevel - 1) return;
  upgrades::UpgradeStat* stat = statOf(*manager, upgradeClass);
  if (!stat) {
    eng::log::errorf("the car \"{}\" has no {} upgrade; nothing is sold", shown->gameObject().name,
                     kUpgradeClassNames[int(upgradeClass)]);
    return;
  }
  eng::PrefsBatch purchase;
  // Key and level both come from the car's own stat: one at level 2 is stored as 3.
  purchase.setInt(stat->key(), stat->level() + 1);
  Vexa_API::ConsumeCurrency(purchase, upgradePrice);
  // The car is asked to take the level only after commitPurchase reports success; otherwise the
  // click ends here.
  if (!garage::commitPurchase(purchase, stat->key())) return;
  switch (upgradeClass) {
    case UpgradeClass::Speed: shop->UpgradeSpeed(); break;
    case UpgradeClass::Handling: shop->UpgradeHandling(); break;
    case UpgradeClass::Brake: shop->UpgradeBrake(); break;
  }
}
