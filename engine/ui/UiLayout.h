#pragma once
// The layout maths of UI rectangles, free of scene objects so that it can be checked alone.
//
// UI space is screen pixels with the origin at the bottom left and y pointing up, so that an
// anchored position of (0, 500) lies above (0, 0) as content designers expect; the renderer's
// draw lists use the window's top-left origin, and the toolkit converts when it emits quads.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>

namespace eng {

// A rectangle in the local space of one UI element: the pivot sits at the origin.
struct UiRect {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
  glm::vec2 size() const { return max - min; }
  glm::vec2 center() const { return (min + max) * 0.5f; }
  bool contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// An element placed on screen: its own rectangle and the matrix from its space to UI space.
// On a canvas in the 3D world the matrix is a projection, so points are divided by w.
struct UiFrame {
  UiRect rect;
  glm::mat4 toScreen{1.0f};

  glm::vec2 toScreenPoint(glm::vec2 local) const {
    glm::vec4 p = toScreen * glm::vec4(local, 0.0f, 1.0f);
    return glm::vec2(p) / p.w;
  }
  // Bottom-left, top-left, top-right, bottom-right, the order scripts and content expect.
  std::array<glm::vec2, 4> screenCorners() const;
  // The local point under a UI-space point; false when the element is collapsed to nothing.
  bool toLocalPoint(glm::vec2 screen, glm::vec2& local) const;
  bool containsScreenPoint(glm::vec2 screen) const;
};

struct RectPlacement {
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 anchoredPosition{0.0f};
  glm::vec2 sizeDelta{100.0f};
  // The scene object's own transform, applied around the pivot: a shake or a pop animation
  // moves, turns and scales the element without touching its layout.
  glm::vec3 localOffset{0.0f};
  glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale{1.0f};
};

class UiLayout {
 public:
  // How a canvas of referenceResolution maps onto a screen: the scale that fits the width
  // (match 0), the height (match 1) or a logarithmic blend between the two.
  static float scaleWithScreenSize(glm::vec2 screenSize, glm::vec2 referenceResolution, float matchWidthOrHeight);
  // The frame of a canvas covering the whole screen, in canvas units of scaleFactor pixels.
  static UiFrame canvasFrame(glm::vec2 screenSize, float scaleFactor);
  // The frame of a child placed inside its parent's rectangle.
  static UiFrame placeChild(const UiFrame& parent, const RectPlacement& placement);
  // The anchored position that puts the pivot at parentLocal, a point in the parent's space.
  static glm::vec2 anchoredPositionFor(const UiRect& parentRect, const RectPlacement& placement, glm::vec2 parentLocal);
};

}  // namespace eng
