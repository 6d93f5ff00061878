#pragma once
// An on/off control. Setting the state notifies the listeners as the player's click does;
// setIsOnWithoutNotify is for code that shows a stored option without acting on it again.
#include "engine/ui/Selectable.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiAction.h"

namespace eng {

class Toggle : public Selectable {
 public:
  Ref<Graphic> graphic;  // the checkmark, shown while on
  Ref<ToggleGroup> group;
  UiAction<bool> onValueChanged{*this};

  static void describeFields(FieldList<Toggle>& f);

  // Joins a group from code (scene files set the group field before the toggle is enabled).
  void setGroup(ToggleGroup* newGroup);

  bool isOn() const { return isOn_; }
  void setIsOn(bool on);
  void setIsOnWithoutNotify(bool on);

  void onEnabled() override;
  void onDisabled() override;
  unsigned handledPointerEvents() const override { return Selectable::handledPointerEvents() | kPointerClick; }
  void onPointerClick(const PointerEvent&) override;

 private:
  void set(bool on, bool notify);
  void showCheckmark();
  bool isOn_ = true;
};

}  // namespace eng
