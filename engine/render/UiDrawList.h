#pragma once
// What the UI toolkit hands the renderer each frame: textured, coloured quads in screen
// pixels (origin top left), in drawing order, per canvas. Images live on the CPU; the
// renderer uploads one again whenever its version changes, so a label whose text does not
// change costs no rasterising and no upload.
#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace eng {

struct Image2D {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, rows from the top
  std::uint64_t version = 1;       // bump after changing the pixels
  bool singleChannel = false;      // rgba holds one byte per pixel (a glyph atlas)
};

struct UiQuad {
  glm::vec2 corners[4];            // top-left, top-right, bottom-right, bottom-left, in pixels
  glm::vec2 uvMin{0.0f}, uvMax{1.0f};
  glm::vec4 color{1.0f};
  std::shared_ptr<const Image2D> image;  // null: a plain coloured quad
  // A quad that is not an axis-aligned cut of its image (a slice of a radial gauge) gives
  // each corner its own uv; otherwise the corners take uvMin/uvMax as top-left/bottom-right.
  // Such a quad may also be a triangle (its last corner repeats the third) and may wind either
  // way, so the renderer draws UI without face culling.
  bool hasCornerUvs = false;
  glm::vec2 cornerUvs[4]{};
};

struct UiDrawList {
  std::vector<UiQuad> quads;
  int sortOrder = 0;  // of the canvas; lists are handed over already sorted, lowest first
  void clear() { quads.clear(); }
};

}  // namespace eng
