/*
 * Keeps a car's chosen wheel as an index in the prefs and puts that wheel on the car. A new choice
 * through UpdateWheel() and the stored one read in onEnabled() are both checked against
 * wheelCount() before they reach fit(). The car is looked up once, in onCreated(); without it
 * fit() changes nothing, though a valid choice is still stored.
 */
#include "upgrades/Vexa_VehicleUpgrade_WheelManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PrefsStore.h"
#include "profile/Vexa_SelectableWheels.h"
#include "vehicle/VehicleController.h"
#include "vehicle/WheelExchange.h"

std::string Vexa_VehicleUpgrade_WheelManager::key() const { return upgrades::carKey(gameObject(), "SelectedWheel"); }

void Vexa_VehicleUpgrade_WheelManager::onCreated() {
  carController_.reset(gameObject().getComponentInParent<veh::VehicleController>(true));
  if (!carController_)
    eng::log::errorf("Vexa_VehicleUpgrade_WheelManager on \"{}\" has no VehicleController on its object or above it",
                     gameObject().path());
}

int Vexa_VehicleUpgrade_WheelManager::wheelCount() {
  const Vexa_SelectableWheels* wheels = Vexa_SelectableWheels::Instance();
  // A missing asset counts as 0 wheels, so the callers' range checks refuse every index.
  return wheels ? static_cast<int>(wheels->wheels.size()) : 0;
}

// Does no range check: wheelIndex must be below wheelCount(), which also guarantees the asset
// instance dereferenced here exists.
bool Vexa_VehicleUpgrade_WheelManager::fit(int wheelIndex) {
  veh::VehicleController* car = carController_.get();
  if (!car) return false;
  const auto& entry = Vexa_SelectableWheels::Instance()->wheels[static_cast<std::size_t>(wheelIndex)];
  if (!entry.wheel) {
    eng::log::errorf("wheel {} of the wheels asset has no wheel template; \"{}\" keeps its wheels", wheelIndex,
                     car->gameObject().name);
    return false;
  }
  // A car shown again that already wears this wheel (the showroom hides and shows its copies)
  // keeps the copies it has: fitting the same template again would give the same wheels and
  // sizes at the cost of building them anew.
  auto* fitted = car->gameObject().getComponent<veh::WheelExchange>();
  if (fitted && fitted->fittedTemplate() == entry.wheel->file) return true;
  veh::WheelExchange::changeWheels(*car, *entry.wheel, /*fitColliders=*/true);
  return true;
}

void Vexa_VehicleUpgrade_WheelManager::onEnabled() {
  std::string storedKey = key();
  int stored = eng::activePrefs().getInt(storedKey, -1);
  if (stored == -1) return;
  int count = wheelCount();
  // With 4 wheels, a stored 3 is fitted, while 4 or -2 is reported and the car left alone.
  if (stored < 0 || stored >= count) {
    badIndex_.report(storedKey, stored, count, "wheel of the wheels asset");
    return;
  }
  fit(stored);
}

void Vexa_VehicleUpgrade_WheelManager::UpdateWheel(int wheelIndex) {
  int count = wheelCount();
  if (wheelIndex < 0 || wheelIndex >= count) {
    eng::log::errorf("Vexa_VehicleUpgrade_WheelManager on \"{}\": wheel {} is not in the wheels asset ({} wheels); "
                     "nothing is fitted or stored",
                     gameObject().path(), wheelIndex, count);
    return;
  }
  // Stored before fitting, so the next onEnabled() tries this wheel again even if fit() returns
  // false now.
  eng::activePrefs().setInt(key(), wheelIndex);
  fit(wheelIndex);
}
