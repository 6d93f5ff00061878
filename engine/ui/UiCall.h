#pragma once
// One operation a scene's control calls when used, as written in the scene file:
//   {"target": "Canvas/MainMenu", "call": "OpenScene", "argument": 3}
// with an optional "component": "TypeName" to reach one component type of the target only.
#include "engine/core/Fields.h"

#include <string>

namespace eng {

class UiCall {
 public:
  Ref<GameObject> target;
  std::string call;
  std::string component;
  json argument;  // null: pass the control's value, if it has one

  void invoke(const json& controlValue) const;
};

void readField(const json& j, UiCall& out, const FieldContext& ctx);

}  // namespace eng
