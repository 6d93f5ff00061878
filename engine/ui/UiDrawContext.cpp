/*
 * Turns rectangles and four-point shapes of an element's space into quads at the end of the draw
 * list. Each corner goes through the element's frame to UI space and is then flipped to the list's
 * y-down pixels. The context's current alpha is multiplied in as a quad is added, so it must be
 * set beforehand.
 */
#include "engine/ui/UiDrawContext.h"

namespace eng {

void UiDrawContext::addRect(const UiFrame& frame, const UiRect& local, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color,
                            const std::shared_ptr<const Image2D>& image) {
  UiQuad& quad = list_.quads.emplace_back();
  // Local y points up: the top edge is local.max.y; uv v grows downwards like the image rows.
  quad.corners[0] = toDrawList(frame.toScreenPoint({local.min.x, local.max.y}));
  quad.corners[1] = toDrawList(frame.toScreenPoint(local.max));
  quad.corners[2] = toDrawList(frame.toScreenPoint({local.max.x, local.min.y}));
  quad.corners[3] = toDrawList(frame.toScreenPoint(local.min));
  quad.uvMin = uvMin;
  quad.uvMax = uvMax;
  // Only the alpha is scaled: 0.8 under a group alpha of 0.5 gives 0.4.
  quad.color = glm::vec4(glm::vec3(color), color.a * alpha);
  quad.image = image;
}

void UiDrawContext::addPolygon(const UiFrame& frame, const glm::vec2 (&local)[4], const glm::vec2 (&uv)[4], glm::vec4 color,
                               const std::shared_ptr<const Image2D>& image) {
  UiQuad& quad = list_.quads.emplace_back();
  for (int i = 0; i < 4; ++i) {
    quad.corners[i] = toDrawList(frame.toScreenPoint(local[i]));
    quad.cornerUvs[i] = uv[i];
  }
  // The flag marks cornerUvs as filled; uvMin and uvMax get just the first and third points' uvs.
  quad.hasCornerUvs = true;
  quad.uvMin = uv[0];
  quad.uvMax = uv[2];
  quad.color = glm::vec4(glm::vec3(color), color.a * alpha);
  quad.image = image;
}

}  // namespace eng
