/*
 * Builds preference keys from a car's root name and a suffix, and reports stored choices that fit
 * no part without repeating itself.
 */
#include "upgrades/CarKeys.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "vehicle/VehicleController.h"

namespace upgrades {

const std::string& carRootName(const eng::GameObject& part) {
  if (auto* car = part.getComponentInParent<veh::VehicleController>(true)) return car->gameObject().name;
  const eng::GameObject* top = &part;
  while (top->parent()) top = top->parent();
  return top->name;
}

std::string carKey(const eng::GameObject& part, std::string_view suffix) {
  std::string key = carRootName(part);
  key += suffix;
  return key;
}

void BadIndexLog::report(const std::string& key, int value, int count, const char* what) {
  // Only the last report is remembered, so two bad values that alternate are logged each time; a
  // changed count alone logs nothing.
  if (logged_ && lastValue_ == value && lastKey_ == key) return;
  logged_ = true;
  lastValue_ = value;
  lastKey_ = key;
  eng::log::errorf("stored \"{}\" = {} names no {} (this car has {}); the car keeps what its template shows", key,
                   value, what, count);
}

}  // namespace upgrades
