/*
 * Finds the car's engine, brake and handling upgrades, raises them one level at a time and mirrors
 * their levels into public fields. Each upgrade call makes sure the lookup has run, then goes
 * through raise(), which leaves the level limit to the component.
 */
#include "upgrades/Vexa_VehicleUpgrade_UpgradeManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "upgrades/Vexa_VehicleUpgrade_Brake.h"
#include "upgrades/Vexa_VehicleUpgrade_Engine.h"
#include "upgrades/Vexa_VehicleUpgrade_Handling.h"

void Vexa_VehicleUpgrade_UpgradeManager::onStart() { findComponents(); }

void Vexa_VehicleUpgrade_UpgradeManager::findComponents() {
  // Set whatever the lookup finds, so a car lacking an upgrade is not searched again at every
  // call.
  found_ = true;
  engine_.reset(gameObject().getComponentInChildren<Vexa_VehicleUpgrade_Engine>());
  brake_.reset(gameObject().getComponentInChildren<Vexa_VehicleUpgrade_Brake>());
  handling_.reset(gameObject().getComponentInChildren<Vexa_VehicleUpgrade_Handling>());
}

void Vexa_VehicleUpgrade_UpgradeManager::copyLevels() {
  // All or nothing: if one component is missing, all three copies keep their previous values, even
  // those whose component exists.
  if (!engine_ || !brake_ || !handling_) return;
  engineLevel = engine_->engineLevel();
  brakeLevel = brake_->brakeLevel();
  handlingLevel = handling_->handlingLevel();
}

void Vexa_VehicleUpgrade_UpgradeManager::onUpdate() { copyLevels(); }

// Defined here rather than in the header because its only callers are the three methods below,
// which also see the full component types.
template <class Upgrade>
void Vexa_VehicleUpgrade_UpgradeManager::raise(Upgrade* upgrade, const char* kind) {
  if (!upgrade) {
    eng::log::errorf("Vexa_VehicleUpgrade_UpgradeManager on \"{}\" has no {} upgrade below it; nothing is upgraded",
                     gameObject().path(), kind);
    return;
  }
  upgrade->setLevel(upgrade->level() + 1);  // refused past 5
  // Runs whether or not the level changed: from 2 it applies 3, while at 5 the request for 6 is
  // refused and 5 is applied again.
  upgrade->UpdateStats();
  copyLevels();
}

void Vexa_VehicleUpgrade_UpgradeManager::UpgradeEngine() {
  // The shop may call before onStart, when engine_ would still be empty and the upgrade wrongly
  // reported as absent.
  findComponentsOnce();
  raise(engine_.get(), "engine");
}

void Vexa_VehicleUpgrade_UpgradeManager::UpgradeHandling() {
  findComponentsOnce();
  raise(handling_.get(), "handling");
}

void Vexa_VehicleUpgrade_UpgradeManager::UpgradeBrake() {
  findComponentsOnce();
  raise(brake_.get(), "brake");
}
