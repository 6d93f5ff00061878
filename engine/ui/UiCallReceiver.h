#pragma once
// A component that scene controls may call with an argument. A control's call in a scene file
// names an object and an operation; every component of that object that implements this
// interface gets onUiCall, the others get onMessage (for calls without an argument).
#include <nlohmann/json.hpp>

#include <string_view>

namespace eng {

class UiCallReceiver {
 public:
  virtual ~UiCallReceiver() = default;
  // argument: the value written in the scene, or the control's new value (a toggle's bool, a
  // slider's float) when the scene gives none; null for a button without one.
  virtual void onUiCall(std::string_view call, const nlohmann::json& argument) = 0;
};

}  // namespace eng
