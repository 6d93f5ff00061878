/*
 * Keeps a number within a range and mirrors it in the anchors of a fill and a handle. Code and
 * pointer input both end in set, which constrains the value, stores it, moves the visuals and then
 * notifies. Pointer positions are first turned into a fraction of the track, and updateVisuals
 * turns the value back into such a fraction.
 */
#include "engine/ui/Slider.h"

#include <array>
#include <cmath>

namespace eng {

std::span<const char* const> enumNames(SliderDirection) {
  static constexpr std::array<const char*, 4> names{"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"};
  return names;
}

void Slider::describeFields(FieldList<Slider>& f) {
  describeSelectableFields(f);
  f.add("minValue", &Slider::minValue)
      .add("maxValue", &Slider::maxValue)
      .add("wholeNumbers", &Slider::wholeNumbers)
      .add("direction", &Slider::direction)
      .add("fillRect", &Slider::fillRect)
      .add("handleRect", &Slider::handleRect)
      .add("onValueChanged", &Slider::onValueChanged);
  // The starting value; kept in range once the component is enabled, whatever the field order.
  f.addCustom("value", [](Slider& s, const json& j, const FieldContext& ctx) { readField(j, s.value_, ctx); });
}

float Slider::constrain(float v) const {
  // The ends are sorted because minValue may be the larger one, and std::clamp needs its low bound
  // first.
  float low = std::min(minValue, maxValue), high = std::max(minValue, maxValue);
  v = std::clamp(v, low, high);
  return wholeNumbers ? std::round(v) : v;
}

void Slider::setValue(float v) { set(v, true); }
void Slider::setValueWithoutNotify(float v) { set(v, false); }

// The value is stored before the listeners run, so they read the new one, and a listener that sets
// the same value again ends there instead of looping.
void Slider::set(float v, bool notify) {
  v = constrain(v);
  bool changed = v != value_;
  value_ = v;
  updateVisuals();
  if (changed && notify) onValueChanged.invoke(v);
}

// Also works for a descending range: from 10 to 0, a value of 7.5 gives -2.5 / -10 = 0.25. An
// empty range yields 0 rather than a division by zero.
float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0.0f;
  return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::onEnabled() {
  Selectable::onEnabled();
  // Stored directly, so bringing a loaded value into range notifies nobody.
  value_ = constrain(value_);
  updateVisuals();
}

void Slider::onUpdate() {
  Selectable::onUpdate();
  updateVisuals();  // content may change the range or the fill's anchors directly
}

// Touches only the anchors along the slider's axis and leaves the other axis to the layout. At n =
// 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when reversed, with the handle at 0.25 or 0.75.
void Slider::updateVisuals() {
  float n = normalizedValue();
  int axis = horizontal() ? 0 : 1;
  if (RectTransform* fill = fillRect.get()) {
    fill->anchorMin[axis] = reversed() ? 1.0f - n : 0.0f;
    fill->anchorMax[axis] = reversed() ? 1.0f : n;
  }
  if (RectTransform* handle = handleRect.get()) {
    float at = reversed() ? 1.0f - n : n;
    handle->anchorMin[axis] = handle->anchorMax[axis] = at;
  }
}

unsigned Slider::handledPointerEvents() const { return Selectable::handledPointerEvents() | kBeginDrag | kDrag | kEndDrag; }

void Slider::onPointerDown(const PointerEvent& e) {
  Selectable::onPointerDown(e);
  if (isActiveAndEnabled() && isInteractable()) setFromPointer(e.position);
}

void Slider::onDrag(const PointerEvent& e) {
  if (isActiveAndEnabled() && isInteractable()) setFromPointer(e.position);
}

// The fill cannot serve as the track itself, since its size changes with the value. On a track 200
// wide whose left edge is at -100, a local x of -50 gives 50 / 200 = 0.25, or 0.75 when reversed.
// A track without extent or a point that cannot be mapped leaves the value alone.
void Slider::setFromPointer(glm::vec2 uiPoint) {
  // The track is the area the fill or the handle moves in: their parent, else the slider.
  const GameObject* track = &gameObject();
  if (RectTransform* fill = fillRect.get(); fill && fill->gameObject().parent())
    track = fill->gameObject().parent();
  else if (RectTransform* handle = handleRect.get(); handle && handle->gameObject().parent())
    track = handle->gameObject().parent();
  UiFrame frame = RectTransform::frameOf(*track);
  glm::vec2 local;
  if (!frame.toLocalPoint(uiPoint, local)) return;
  int axis = horizontal() ? 0 : 1;
  float extent = frame.rect.size()[axis];
  if (extent <= 0) return;
  float n = std::clamp((local[axis] - frame.rect.min[axis]) / extent, 0.0f, 1.0f);
  setNormalizedValue(reversed() ? 1.0f - n : n);
}

}  // namespace eng
