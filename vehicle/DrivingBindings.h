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

inline constexpr std::array<DrivingBinding, 8> kDrivingBindings{{
    {"Throttle", {"W", "Up"}, "right trigger"},
    {"Brake / reverse", {"S", "Down"}, "left trigger"},
    {"Steer left", {"A", "Left"}, "left stick"},
    {"Steer right", {"D", "Right"}, "left stick"},
    {"Handbrake", {"Space", ""}, "X / right shoulder"},
    {"Back on the track", {"R", ""}, "Y"},
    {"Change camera", {"C", ""}, "right stick (press)"},
    {"Show or hide this help", {"F1", ""}, "Back"},
}};

enum DrivingAction { kThrottle, kBrake, kSteerLeft, kSteerRight, kHandbrake, kResetCar, kChangeCamera, kToggleHelp };

// The pad button that puts the car back on the track, as an input key name.
inline constexpr std::string_view kResetCarPadKey = "Gamepad North";

}  // namespace veh
