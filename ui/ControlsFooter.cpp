/*
 * Keeps a footer label on the text for the controls in use by asking again every frame, so no
 * event has to announce a change. show gathers the on-screen setting and the number of connected
 * pads, controlsInUse ranks them and textFor picks the line to write.
 */
#include "ui/ControlsFooter.h"

#include "engine/ui/Label.h"
#include "vehicle/MobileControllerSettings.h"
#include "vehicle/PlayerInput.h"

void ControlsFooter::describeFields(eng::FieldList<ControlsFooter>& f) {
  f.add("label", &ControlsFooter::label)
      .add("keyboardText", &ControlsFooter::keyboardText)
      .add("gamepadText", &ControlsFooter::gamepadText)
      .add("touchText", &ControlsFooter::touchText);
}

ControlsFooter::Controls ControlsFooter::controlsInUse(bool onScreenControls, int gamepadsConnected) {
  if (onScreenControls) return Controls::Touch;
  return gamepadsConnected > 0 ? Controls::Gamepad : Controls::Keyboard;
}

const std::string& ControlsFooter::textFor(Controls controls) const {
  // A text left empty in content falls back to the keyboard's, which every footer has.
  const std::string& chosen = controls == Controls::Touch ? touchText : controls == Controls::Gamepad ? gamepadText : keyboardText;
  return chosen.empty() ? keyboardText : chosen;
}

void ControlsFooter::onEnabled() {
  if (!label) label.reset(gameObject().getComponent<eng::Label>());
  show();
}

void ControlsFooter::onUpdate() { show(); }

void ControlsFooter::show() {
  if (!label) return;
  const veh::PlayerInput* input = veh::PlayerInput::instance();
  // With no player input the count is 0, which leaves the choice between touch and the keyboard.
  int pads = input ? input->gamepads().connectedCount() : 0;
  const std::string& text = textFor(controlsInUse(veh::MobileControllerSettings::mobileControlsEnabled(), pads));
  // Runs every frame, so the label is written only when its text differs.
  if (label->text != text) label->setText(text);
}
