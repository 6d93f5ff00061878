#include "engine/ui/Canvas.h"

#include "engine/core/Engine.h"

#include <array>

namespace eng {

std::span<const char* const> enumNames(CanvasScaleMode) {
  static constexpr std::array<const char*, 2> names{"ConstantPixelSize", "ScaleWithScreenSize"};
  return names;
}

void Canvas::describeFields(FieldList<Canvas>& f) {
  f.add("sortOrder", &Canvas::sortOrder)
      .add("scaleMode", &Canvas::scaleMode)
      .add("referenceResolution", &Canvas::referenceResolution)
      .add("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .add("scaleFactor", &Canvas::scaleFactor);
}

float Canvas::effectiveScale(glm::vec2 screen) const {
  if (scaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
  return UiLayout::scaleWithScreenSize(screen, referenceResolution, matchWidthOrHeight);
}

UiFrame Canvas::frame(glm::vec2 screen) const { return UiLayout::canvasFrame(screen, effectiveScale(screen)); }

bool Canvas::isRootCanvas() const {
  GameObject* parent = gameObject().parent();
  return !parent || !parent->getComponentInParent<Canvas>(true);
}

glm::vec2 Canvas::screenSize() {
  if (!Engine::exists()) return {1920.0f, 1080.0f};
  glm::ivec2 size = Engine::get().input().screenSize();
  return {float(size.x), float(size.y)};
}

}  // namespace eng
