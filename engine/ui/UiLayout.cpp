#include "engine/ui/UiLayout.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace eng {

std::array<glm::vec2, 4> UiFrame::screenCorners() const {
  return {toScreenPoint(rect.min), toScreenPoint({rect.min.x, rect.max.y}), toScreenPoint(rect.max),
          toScreenPoint({rect.max.x, rect.min.y})};
}

bool UiFrame::toLocalPoint(glm::vec2 screen, glm::vec2& local) const {
  // The plane of the element maps to the screen by a homography (x, y, w from x, y, 1);
  // inverting it covers flat canvases and those seen in perspective alike. A zero scale or
  // an edge-on view makes the element unreachable, not a NaN.
  const glm::mat4& m = toScreen;
  glm::mat3 plane{glm::vec3(m[0][0], m[0][1], m[0][3]), glm::vec3(m[1][0], m[1][1], m[1][3]),
                  glm::vec3(m[3][0], m[3][1], m[3][3])};
  if (std::abs(glm::determinant(plane)) < 1e-12f) return false;
  glm::vec3 v = glm::inverse(plane) * glm::vec3(screen, 1.0f);
  if (std::abs(v.z) < 1e-12f) return false;
  local = glm::vec2(v) / v.z;
  return true;
}

bool UiFrame::containsScreenPoint(glm::vec2 screen) const {
  glm::vec2 local;
  return toLocalPoint(screen, local) && rect.contains(local);
}

float UiLayout::scaleWithScreenSize(glm::vec2 screenSize, glm::vec2 referenceResolution, float matchWidthOrHeight) {
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenSize.x <= 0 || screenSize.y <= 0) return 1.0f;
  // Blending in log space keeps a screen twice as wide and half as high at scale 1 for a
  // match of 0.5, which a linear blend would not.
  float logWidth = std::log2(screenSize.x / referenceResolution.x);
  float logHeight = std::log2(screenSize.y / referenceResolution.y);
  float match = glm::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  return std::exp2(glm::mix(logWidth, logHeight, match));
}

UiFrame UiLayout::canvasFrame(glm::vec2 screenSize, float scaleFactor) {
  UiFrame frame;
  glm::vec2 size = screenSize / scaleFactor;
  frame.rect = {-size * 0.5f, size * 0.5f};
  frame.toScreen = glm::translate(glm::mat4(1.0f), glm::vec3(screenSize * 0.5f, 0.0f)) *
                   glm::scale(glm::mat4(1.0f), glm::vec3(scaleFactor, scaleFactor, 1.0f));
  return frame;
}

static glm::vec2 anchorPoint(const UiRect& parentRect, glm::vec2 anchor) {
  return parentRect.min + parentRect.size() * anchor;
}

UiFrame UiLayout::placeChild(const UiFrame& parent, const RectPlacement& p) {
  glm::vec2 anchorLow = anchorPoint(parent.rect, p.anchorMin);
  glm::vec2 anchorHigh = anchorPoint(parent.rect, p.anchorMax);
  glm::vec2 size = (anchorHigh - anchorLow) + p.sizeDelta;
  glm::vec2 pivotAt = anchorLow + (anchorHigh - anchorLow) * p.pivot + p.anchoredPosition + glm::vec2(p.localOffset);

  UiFrame frame;
  frame.rect = {-size * p.pivot, size * (glm::vec2(1.0f) - p.pivot)};
  glm::mat4 local = glm::translate(glm::mat4(1.0f), glm::vec3(pivotAt, 0.0f)) * glm::mat4_cast(p.localRotation) *
                    glm::scale(glm::mat4(1.0f), p.localScale);
  frame.toScreen = parent.toScreen * local;
  return frame;
}

glm::vec2 UiLayout::anchoredPositionFor(const UiRect& parentRect, const RectPlacement& p, glm::vec2 parentLocal) {
  glm::vec2 anchorLow = anchorPoint(parentRect, p.anchorMin);
  glm::vec2 anchorHigh = anchorPoint(parentRect, p.anchorMax);
  return parentLocal - glm::vec2(p.localOffset) - (anchorLow + (anchorHigh - anchorLow) * p.pivot);
}

}  // namespace eng
