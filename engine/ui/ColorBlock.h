/*
 * Groups one tint per control state with a shared multiplier and fade time, and registers them all
 * as named fields so that a control can carry the set as a single value.
 */
#pragma once
// The tints a control lays over its graphic in each state.
#include "engine/core/Fields.h"

namespace eng {

struct ColorBlock {
  glm::vec4 normalColor{1.0f};
  glm::vec4 highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
  glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  glm::vec4 selectedColor{0.96f, 0.96f, 0.96f, 1.0f};
  // The only default that also lowers alpha, so a disabled control turns half transparent as well
  // as darker.
  glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1.0f;
  float fadeDuration = 0.1f;  // seconds of real time

  // Compares every member exactly, so a change to the multiplier or fade time alone also makes two
  // blocks differ.
  bool operator==(const ColorBlock&) const = default;
  static void describeFields(FieldList<ColorBlock>& f) {
    f.add("normalColor", &ColorBlock::normalColor)
        .add("highlightedColor", &ColorBlock::highlightedColor)
        .add("pressedColor", &ColorBlock::pressedColor)
        .add("selectedColor", &ColorBlock::selectedColor)
        .add("disabledColor", &ColorBlock::disabledColor)
        .add("colorMultiplier", &ColorBlock::colorMultiplier)
        .add("fadeDuration", &ColorBlock::fadeDuration);
  }
};

}  // namespace eng
