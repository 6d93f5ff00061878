#pragma once
// GL textures for CPU images (UI pictures, glyph atlases, material textures), uploaded once
// and again only when an image's version changes; textures of images nobody holds any more
// are freed by prune(). One-channel images are read as coverage: white with that alpha.
#include "engine/render/UiDrawList.h"

#include <memory>
#include <unordered_map>

namespace eng {

class GpuImageCache {
 public:
  struct Sampling {
    bool mipmaps = false;  // scene textures seen at a distance; UI pictures are drawn 1:1
    bool repeat = false;
  };
  explicit GpuImageCache(Sampling sampling);
  GpuImageCache(const GpuImageCache&) = delete;
  GpuImageCache& operator=(const GpuImageCache&) = delete;
  ~GpuImageCache();

  // The texture for the image (a plain white one for null), uploading it if needed.
  unsigned textureFor(const std::shared_ptr<const Image2D>& image);
  unsigned white() const { return white_; }
  void prune();
  std::size_t uploadCount() const { return uploads_; }

 private:
  struct Entry {
    std::weak_ptr<const Image2D> image;
    std::uint64_t version = 0;
    unsigned texture = 0;
  };
  void upload(Entry& entry, const Image2D& image);

  Sampling sampling_;
  unsigned white_ = 0;
  std::unordered_map<const Image2D*, Entry> entries_;
  std::size_t uploads_ = 0;
};

}  // namespace eng
