/*
 * Holds an on/off state and keeps the checkmark, the group and the listeners in step with it.
 * Clicks and code both end in set, while loading writes the state directly and onEnabled shows it
 * later. A toggle is a member of its group only while enabled, joining in onEnabled and leaving in
 * onDisabled.
 */
#include "engine/ui/Toggle.h"

namespace eng {

void Toggle::describeFields(FieldList<Toggle>& f) {
  describeSelectableFields(f);
  f.add("graphic", &Toggle::graphic).add("group", &Toggle::group).add("onValueChanged", &Toggle::onValueChanged);
  // The state as the scene starts: not a change, so nobody is notified.
  f.addCustom("isOn", [](Toggle& t, const json& j, const FieldContext& ctx) {
    bool on = false;
    readField(j, on, ctx);
    t.isOn_ = on;
  });
}

void Toggle::setGroup(ToggleGroup* newGroup) {
  if (ToggleGroup* old = group.get(); old && isActiveAndEnabled()) old->unregisterToggle(*this);
  group.reset(newGroup);
  if (newGroup && isActiveAndEnabled()) {
    newGroup->registerToggle(*this);
    if (isOn_) newGroup->notifyToggleOn(*this);
  }
}

void Toggle::setIsOn(bool on) { set(on, true); }
void Toggle::setIsOnWithoutNotify(bool on) { set(on, false); }

// The state changes before anyone is told, and the group switches the others off first, so this
// toggle's listeners find the choice settled. Without notify only this toggle's listeners stay
// silent; those switched off still notify theirs.
void Toggle::set(bool on, bool notify) {
  if (on == isOn_) return;
  ToggleGroup* g = group.get();
  isOn_ = on;
  showCheckmark();
  if (on && g && isActiveAndEnabled()) g->notifyToggleOn(*this);
  if (notify) onValueChanged.invoke(on);
}

void Toggle::onEnabled() {
  Selectable::onEnabled();
  if (ToggleGroup* g = group.get()) {
    g->registerToggle(*this);
    // When several members start on, the one enabled last wins.
    if (isOn_) g->notifyToggleOn(*this);
  }
  showCheckmark();
}

void Toggle::onDisabled() {
  Selectable::onDisabled();
  if (ToggleGroup* g = group.get()) g->unregisterToggle(*this);
}

void Toggle::onPointerClick(const PointerEvent&) {
  if (!isActiveAndEnabled() || !isInteractable()) return;
  ToggleGroup* g = group.get();
  if (isOn_ && g && !g->allowSwitchOff) return;  // clicking the chosen option keeps it chosen
  setIsOn(!isOn_);
}

void Toggle::showCheckmark() {
  if (Graphic* check = graphic.get()) check->setShownAlpha(isOn_ ? 1.0f : 0.0f);
}

}  // namespace eng
