/*
 * Holds the choice of on-screen controls for the whole process in one shared object that the
 * static getters and setters reach through settings().
 */
#include "vehicle/MobileControllerSettings.h"

#include "engine/core/Log.h"

#include <array>

namespace veh {

namespace {
// setControllerType() casts an index below this array's size to the enum, so the names must follow
// the enum's order.
constexpr std::array<const char*, 4> kTypeNames{"TouchButtons", "Tilt", "SteeringWheel", "Joystick"};

struct Settings {
  bool enabled = false;
  MobileControllerType type = MobileControllerType::TouchButtons;
};
Settings& settings() {
  // Created on first call, so it is ready even during static initialisation.
  static Settings s;
  return s;
}
}  // namespace

std::span<const char* const> enumNames(MobileControllerType) { return kTypeNames; }

bool MobileControllerSettings::mobileControlsEnabled() { return settings().enabled; }
void MobileControllerSettings::setMobileControlsEnabled(bool enabled) { settings().enabled = enabled; }

MobileControllerType MobileControllerSettings::controllerType() { return settings().type; }

void MobileControllerSettings::setControllerType(int type) {
  if (type < 0 || type >= int(kTypeNames.size())) {
    eng::log::warningf("Mobile controls: there is no controller type {} (0 touch buttons, 1 tilt, 2 steering wheel, 3 joystick)", type);
    // The type chosen before stays.
    return;
  }
  settings().type = MobileControllerType(type);
}

}  // namespace veh
