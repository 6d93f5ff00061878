#pragma once
// Presses the button on its object when a named virtual input button goes down, so a keyboard
// or gamepad player can use a control without the pointer.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

#include <string>

class Vexa_UIKeyEnter : public eng::Component {
 public:
  std::string inputName = "Submit";
  eng::Ref<eng::Button> button;

  static void describeFields(eng::FieldList<Vexa_UIKeyEnter>& f);

  void onStart() override;
  void onUpdate() override;
};
