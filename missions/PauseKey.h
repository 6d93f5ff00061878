#pragma once
// Escape in a mission does what the HUD's pause button does, and again what the pause card's
// resume button does: each only when a click could reach that button now, so Escape over the
// briefing or a result panel (which cover the HUD) changes nothing. Sits on the pause button.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

namespace eng {
class Button;
}

class PauseKey : public eng::Component {
 public:
  eng::Ref<eng::Button> resumeButton;

  static void describeFields(eng::FieldList<PauseKey>& f);

  void onUpdate() override;
};
