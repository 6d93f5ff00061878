#pragma once
// Whether the on-screen controls are shown and which kind: the vehicle layer's own settings
// for the run. They start off on a desktop; the executable switches them on for a run with
// on-screen controls, and the options menu picks the kind.
#include <span>

namespace veh {

enum class MobileControllerType { TouchButtons = 0, Tilt = 1, SteeringWheel = 2, Joystick = 3 };
std::span<const char* const> enumNames(MobileControllerType);

class MobileControllerSettings {
 public:
  static bool mobileControlsEnabled();
  static void setMobileControlsEnabled(bool enabled);

  static MobileControllerType controllerType();
  // 0 touch buttons, 1 tilt, 2 steering wheel, 3 joystick; another number is refused with a
  // logged warning and leaves the type as it was.
  static void setControllerType(int type);
  static void setControllerType(MobileControllerType type) { setControllerType(int(type)); }
};

}  // namespace veh
