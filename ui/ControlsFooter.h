#pragma once
// A menu's footer line that names the controls the player has: the on-screen controls when
// they are on, a gamepad's buttons while one is plugged in, otherwise the keyboard's keys.
// Sits on the footer's object beside its Label, and follows a pad plugged in or out.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

#include <string>

namespace eng {
class Label;
}

class ControlsFooter : public eng::Component {
 public:
  enum class Controls { Keyboard, Gamepad, Touch };

  eng::Ref<eng::Label> label;  // the Label on the same object when not set
  std::string keyboardText;
  std::string gamepadText;
  std::string touchText;

  static void describeFields(eng::FieldList<ControlsFooter>& f);

  // On-screen controls win (the player chose them), then a plugged-in pad.
  static Controls controlsInUse(bool onScreenControls, int gamepadsConnected);
  const std::string& textFor(Controls controls) const;

  void onEnabled() override;
  void onUpdate() override;

 private:
  void show();
};
