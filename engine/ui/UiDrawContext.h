#pragma once
// What a graphic needs to add its quads to a canvas's draw list: the list, the screen height
// (UI space is y-up, the draw list y-down), the alpha of the canvas groups above it and the
// canvas scale (text is rasterised at the size it covers on screen).
#include "engine/render/UiDrawList.h"
#include "engine/ui/UiLayout.h"

#include <memory>

namespace eng {

class UiDrawContext {
 public:
  UiDrawContext(UiDrawList& list, float screenHeight, float canvasScale)
      : list_(list), screenHeight_(screenHeight), canvasScale_(canvasScale) {}

  float alpha = 1.0f;
  float canvasScale() const { return canvasScale_; }
  float screenHeight() const { return screenHeight_; }
  UiDrawList& list() { return list_; }

  // An axis-aligned rectangle of the element's space.
  void addRect(const UiFrame& frame, const UiRect& local, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color,
               const std::shared_ptr<const Image2D>& image);
  // Any four points of the element's space, listed top-left, top-right, bottom-right, bottom-left
  // (a triangle repeats its last point); uvs follow the points.
  void addPolygon(const UiFrame& frame, const glm::vec2 (&local)[4], const glm::vec2 (&uv)[4], glm::vec4 color,
                  const std::shared_ptr<const Image2D>& image);

  glm::vec2 toDrawList(glm::vec2 uiPoint) const { return {uiPoint.x, screenHeight_ - uiPoint.y}; }

 private:
  UiDrawList& list_;
  float screenHeight_;
  float canvasScale_;
};

}  // namespace eng
