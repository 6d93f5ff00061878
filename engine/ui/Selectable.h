#pragma once
// The common part of buttons, toggles and sliders: whether the player can use the control, the
// state the pointer puts it in, and the colour tint that shows that state on its graphic.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/ColorBlock.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"

#include <span>

namespace eng {

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };
enum class Transition { None, ColorTint };
std::span<const char* const> enumNames(SelectionState);
std::span<const char* const> enumNames(Transition);

class Selectable : public Component, public PointerHandler {
 public:
  bool interactable = true;
  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  Ref<Graphic> targetGraphic;  // the graphic on the same object when not set
  bool navigable = true;       // can take the keyboard and gamepad focus (UiNavigation)

  // Interactable itself and in every canvas group above it.
  bool isInteractable() const;
  SelectionState currentState() const;
  // The tint the current state asks for (state colour times the multiplier).
  glm::vec4 stateTint() const;
  void setColors(const ColorBlock& block) { colors = block; }

  void onCreated() override;
  void onEnabled() override;
  void onDisabled() override;
  void onUpdate() override;

  unsigned handledPointerEvents() const override;
  // Each starts the fade to the new state's tint at once.
  void onPointerEnter(const PointerEvent&) override { changeState(pointerInside_, true); }
  void onPointerExit(const PointerEvent&) override { changeState(pointerInside_, false); }
  void onPointerDown(const PointerEvent&) override { changeState(pointerDown_, true); }
  void onPointerUp(const PointerEvent&) override { changeState(pointerDown_, false); }
  void onSelect() override { changeState(selected_, true); }
  void onDeselect() override { changeState(selected_, false); }

 protected:
  template <class T>
  static void describeSelectableFields(FieldList<T>& f) {
    f.template add<bool>("interactable", &T::interactable)
        .template add<Transition>("transition", &T::transition)
        .template add<ColorBlock>("colors", &T::colors)
        .template add<Ref<Graphic>>("targetGraphic", &T::targetGraphic)
        .template add<bool>("navigable", &T::navigable);
  }
  void applyTint(bool instant);
  void changeState(bool& flag, bool value) {
    flag = value;
    applyTint(false);
  }

 private:
  bool pointerInside_ = false;
  bool pointerDown_ = false;
  bool selected_ = false;
};

}  // namespace eng
