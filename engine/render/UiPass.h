#pragma once
// Draws UI draw lists over the finished 3D image, in list order and quad order. Runs of
// quads with the same image go out as one draw. Images are uploaded once and again only
// when their version changes; glyph atlases (one channel) are read as coverage in alpha.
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
  std::size_t uploadCount() const { return uploads_; }

 private:
  struct CachedImage {
    std::weak_ptr<const Image2D> image;
    std::uint64_t version = 0;
    unsigned texture = 0;
  };
  unsigned textureFor(const std::shared_ptr<const Image2D>& image);
  void upload(CachedImage& cached, const Image2D& image);
  void appendQuad(const UiQuad& quad);
  void flush(unsigned texture, int& drawCalls);
  void pruneImages();

  ShaderProgram program_;
  unsigned vertexArray_ = 0, vertexBuffer_ = 0, whiteTexture_ = 0;
  std::vector<float> vertices_;
  std::unordered_map<const Image2D*, CachedImage> images_;
  std::size_t uploads_ = 0;
  int framesSincePrune_ = 0;
};

}  // namespace eng
