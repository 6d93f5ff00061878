/*
 * Works out where a canvas lies on the screen and how many pixels one of its units covers.
 * placeOnScreen branches on the render mode: a screen canvas takes its scale from effectiveScale
 * and always succeeds, while a world canvas is projected through the main camera and can be
 * refused. After a refusal frame may already be partly written, so the outputs count only when the
 * result is true.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

#include <array>

namespace eng {

std::span<const char* const> enumNames(CanvasScaleMode) {
  static constexpr std::array<const char*, 2> names{"ConstantPixelSize", "ScaleWithScreenSize"};
  return names;
}

std::span<const char* const> enumNames(CanvasRenderMode) {
  static constexpr std::array<const char*, 2> names{"ScreenSpace", "WorldSpace"};
  return names;
}

void Canvas::describeFields(FieldList<Canvas>& f) {
  f.add("sortOrder", &Canvas::sortOrder)
      .add("renderMode", &Canvas::renderMode)
      .add("scaleMode", &Canvas::scaleMode)
      .add("referenceResolution", &Canvas::referenceResolution)
      .add("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .add("scaleFactor", &Canvas::scaleFactor);
}

float Canvas::effectiveScale(glm::vec2 screen) const {
  // A zero or negative scaleFactor falls back to 1, so the layout never gets an empty or mirrored
  // scale from it.
  if (scaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
  return UiLayout::scaleWithScreenSize(screen, referenceResolution, matchWidthOrHeight);
}

bool Canvas::placeOnScreen(glm::vec2 screen, UiFrame& frame, float& pixelsPerUnit) const {
  if (renderMode == CanvasRenderMode::WorldSpace) return placeInWorld(screen, frame, pixelsPerUnit);
  pixelsPerUnit = effectiveScale(screen);
  frame = UiLayout::canvasFrame(screen, pixelsPerUnit);
  return true;
}

bool Canvas::placeInWorld(glm::vec2 screen, UiFrame& frame, float& pixelsPerUnit) const {
  Camera* camera = Camera::main();
  if (!camera || screen.x <= 0 || screen.y <= 0) return false;
  RectPlacement p = RectTransform::placementOf(gameObject());
  if (!gameObject().getComponent<RectTransform>()) p.sizeDelta = glm::vec2(100.0f);  // nothing to stretch over
  // Local rectangle with the pivot at the object's origin: size 100 with pivot 0.5 spans -50 to
  // 50, with pivot 0 it spans 0 to 100.
  frame.rect = {-p.sizeDelta * p.pivot, p.sizeDelta * (glm::vec2(1.0f) - p.pivot)};
  // Maps the projection's -1 to 1 range onto pixels: on a 1920 wide screen x = -1 lands on 0, 0 on
  // 960 and 1 on 1920.
  glm::mat4 viewport = glm::translate(glm::mat4(1.0f), glm::vec3(screen * 0.5f, 0.0f)) *
                       glm::scale(glm::mat4(1.0f), glm::vec3(screen * 0.5f, 1.0f));
  frame.toScreen = viewport * camera->projectionMatrix(screen.x / screen.y) * camera->viewMatrix() * gameObject().worldMatrix();
  // Only a panel wholly in front of the camera is drawn; one crossing its plane would fold over.
  for (glm::vec2 corner : {frame.rect.min, frame.rect.max, glm::vec2(frame.rect.min.x, frame.rect.max.y),
                           glm::vec2(frame.rect.max.x, frame.rect.min.y)})
    if ((frame.toScreen * glm::vec4(corner, 0.0f, 1.0f)).w <= 0) return false;
  // Text is rasterised for the size the panel covers, in steps, so a panel coming closer does
  // not rasterise its glyphs again at every frame's size.
  glm::vec2 centre = frame.rect.center();
  // Pixels covered by one canvas unit along x, taken at the centre because perspective makes it
  // vary over a tilted panel.
  float measured = glm::length(frame.toScreenPoint(centre + glm::vec2(1, 0)) - frame.toScreenPoint(centre));
  // Written as a negation so that NaN is refused along with zero; log2 below needs a positive
  // number.
  if (!(measured > 0)) return false;
  // Rounds to quarter powers of two: 100 pixels gives log2 6.64, which rounds to 6.75 and yields
  // about 107.6.
  pixelsPerUnit = std::exp2(std::round(std::log2(measured) * 4.0f) / 4.0f);
  return true;
}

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
