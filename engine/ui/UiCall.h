#pragma once
// One operation a scene's control calls when used, as written in the scene file:
//   {"target": "Canvas/MainMenu", "call": "OpenScene", "argument": 3}
// with an optional "component": "TypeName" to reach one component type of the target only.
// The operation is one the target's component type registered with
// ComponentRegistry::addAction; the load fails when no component of the target has it or
// when the value it would get does not fit (docs/control-bindings.md).
#include "engine/core/Fields.h"

#include <string>

namespace eng {

class UiCall {
 public:
  Ref<GameObject> target;
  std::string call;
  std::string component;
  json argument;  // null: pass the control's value, if it has one

  // controlValue: the control's new value (null for a button); sender: the control operated.
  void invoke(const json& controlValue, Component* sender) const;
};

// controlValue is a value of the kind the control passes (null for a button) and sender the
// control itself, to check at load that every operation can take what it will get.
void readCalls(const json& j, std::vector<UiCall>& out, const json& controlValue, const Component& sender,
               const FieldContext& ctx);

}  // namespace eng
