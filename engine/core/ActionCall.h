#pragma once
// A call of a component's public operation, written in content: what a button, toggle or
// slider of a scene does when used.
//
//   "onClick": [ { "target": "Race/Manager", "component": "Vexa_GameplayManager", "action": "Pause" },
//                { "target": "Menu", "component": "SceneList", "action": "LoadLevel", "argument": 2 } ]
//
// Operations are listed per component type in the registry (ComponentRegistry::addAction). An
// operation that takes the control's own value (a toggle's state, a slider's value) gets it
// when the call has no "argument".
#include "engine/core/Fields.h"

#include <optional>
#include <string>
#include <vector>

namespace eng {

struct ActionCall {
  Ref<GameObject> target;
  std::string component;
  std::string action;
  json argument;  // null: none given
  std::string where;  // file and place, for messages

  // Runs the call; a missing target or unknown operation is logged, not thrown (a button
  // pressed at run time must not stop the game).
  void invoke(const json& controlValue = json()) const;
};

void readField(const json& j, ActionCall& out, const FieldContext& ctx);
void invokeAll(const std::vector<ActionCall>& calls, const json& controlValue = json());

}  // namespace eng
