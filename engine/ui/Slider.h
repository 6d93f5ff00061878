#pragma once
// A value in a range shown as a filled bar (and an optional handle), set by code or dragged by
// the player. Setting the value notifies the listeners as a drag does; setValueWithoutNotify
// is for showing a stored option without acting on it again.
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiAction.h"

#include <span>

namespace eng {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
std::span<const char* const> enumNames(SliderDirection);

class Slider : public Selectable {
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  SliderDirection direction = SliderDirection::LeftToRight;
  Ref<RectTransform> fillRect;    // stretched from the start to the value
  Ref<RectTransform> handleRect;  // placed at the value
  UiAction<float> onValueChanged{*this};

  static void describeFields(FieldList<Slider>& f);

  float value() const { return value_; }
  void setValue(float v);
  void setValueWithoutNotify(float v);
  float normalizedValue() const;
  void setNormalizedValue(float n) { setValue(glm::mix(minValue, maxValue, n)); }

  void onEnabled() override;
  void onUpdate() override;
  unsigned handledPointerEvents() const override;
  void onPointerDown(const PointerEvent& e) override;
  void onDrag(const PointerEvent& e) override;

 private:
  float constrain(float v) const;
  void set(float v, bool notify);
  void updateVisuals();
  void setFromPointer(glm::vec2 uiPoint);
  bool horizontal() const { return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft; }
  bool reversed() const { return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom; }

  float value_ = 0.0f;
};

}  // namespace eng
