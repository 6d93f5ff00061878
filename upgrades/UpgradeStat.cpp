/*
 * Drives one controller property from a stored level. Creation captures the car's own value before
 * enabling overwrites the property, and every later apply starts from that captured value. The
 * subclass supplies the property as a reference, so the same call serves for reading and writing.
 */
#include "upgrades/UpgradeStat.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PrefsStore.h"
#include "upgrades/CarKeys.h"
#include "vehicle/VehicleController.h"

#include <algorithm>

namespace upgrades {

float UpgradeStat::valueForLevel(float own, float maximum, int level) {
  // Dividing as float keeps the steps between: own 1000, maximum 1500 and level 2 give 0.4 and so
  // 1200, while level -3 clamps to 0 and gives 1000.
  float fraction = std::clamp(static_cast<float>(level) / 5.0f, 0.0f, 1.0f);
  return own + fraction * (maximum - own);
}

bool UpgradeStat::setLevel(int level) {
  if (level > kMaxLevel) return false;
  level_ = level;
  return true;
}

std::string UpgradeStat::key() const { return carKey(gameObject(), suffix_); }

void UpgradeStat::onCreated() {
  carController_.reset(gameObject().getComponentInParent<veh::VehicleController>(true));
  if (veh::VehicleController* car = carController_.get()) own_ = controllerValue(*car);
}

bool UpgradeStat::haveController() {
  if (carController_) return true;
  if (!warnedNoController_)
    eng::log::errorf("{} on \"{}\" has no VehicleController on its object or above it; it does nothing", typeName(),
                     gameObject().path());
  warnedNoController_ = true;
  return false;
}

void UpgradeStat::onEnabled() {
  int stored = eng::activePrefs().getInt(key(), 0);
  if (stored <= kMaxLevel) level_ = stored;
  apply(level_);
}

void UpgradeStat::apply(int level) {
  if (!haveController()) return;
  controllerValue(*carController_) = valueForLevel(own_, maximum, level);
}

void UpgradeStat::UpdateStats() {
  apply(level_);
  eng::activePrefs().setInt(key(), level_);
}

void UpgradeStat::onUpdate() {
  veh::VehicleController* car = carController_.get();
  if (!car) return;
  float now = controllerValue(*car);
  // A higher maximum takes effect at the next apply; nothing is written to the controller here.
  if (now > maximum) maximum = now;
}

}  // namespace upgrades
