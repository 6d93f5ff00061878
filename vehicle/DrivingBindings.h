#pragma once
// The keys and pad controls that drive the car, in one table: the keyboard reader uses it and
// the help page prints it, so the page can never disagree with what the keys do.
#include <array>
#include <string_view>

namespace veh {

struct DrivingBinding {
  std::string_view action;
  std::array<std::string_view, 2> keys;  // input key names; empty when unused
  std::string_view gamepad;              // what the help page says for a pad
};

inline constexpr std::array<DrivingBinding, 7> kDrivingBindings{{
    {"Throttle", {"W", "Up"}, "right trigger"},
    {"Brake / reverse", {"S", "Down"}, "left trigger"},
    {"Steer left", {"A", "Left"}, "left stick"},
    {"Steer right", {"D", "Right"}, "left stick"},
    {"Handbrake", {"Space", ""}, "X / right shoulder"},
    {"Change camera", {"C", ""}, "Y"},
    {"Show or hide this help", {"F1", ""}, "Back"},
}};

enum DrivingAction { kThrottle, kBrake, kSteerLeft, kSteerRight, kHandbrake, kChangeCamera, kToggleHelp };

}  // namespace veh
