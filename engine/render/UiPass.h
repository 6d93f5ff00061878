#pragma once
// Draws UI draw lists over the finished 3D image, in list order and quad order. Runs of
// quads with the same image go out as one draw. Images are uploaded once and again only
// when their version changes; glyph atlases (one channel) are read as coverage in alpha.
#include "engine/render/GpuImageCache.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/UiDrawList.h"

#include <glm/glm.hpp>

#include <memory>
#include <unordered_map>
#include <vector>

namespace eng {

class UiPass {
 public:
  UiPass();
  UiPass(const UiPass&) = delete;
  UiPass& operator=(const UiPass&) = delete;
  ~UiPass();

  // Draws into the bound framebuffer of the given size; returns the number of draw calls.
  int draw(const std::vector<const UiDrawList*>& lists, glm::ivec2 screenSize);
  std::size_t uploadCount() const { return images_.uploadCount(); }

 private:
  void appendQuad(const UiQuad& quad);
  void flush(unsigned texture, int& drawCalls);

  ShaderProgram program_;
  GpuImageCache images_{GpuImageCache::Sampling{}};
  unsigned vertexArray_ = 0, vertexBuffer_ = 0;
  std::vector<float> vertices_;
  int framesSincePrune_ = 0;
};

}  // namespace eng
