#pragma once
// One single-channel picture holding every glyph labels have drawn, each rasterised once per
// face, size and character. Labels keep their laid-out quads and only come back here when
// their text or size changes, so unchanged text costs no rasterising.
#include "engine/render/UiDrawList.h"
#include "engine/ui/UiFont.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace eng {

struct AtlasGlyph {
  int x = 0, y = 0, width = 0, height = 0;  // pixels in the atlas
  int offsetX = 0, offsetY = 0;             // of the bitmap from the pen, y down
  float advance = 0;
};

class GlyphAtlas {
 public:
  explicit GlyphAtlas(int width = 1024, int height = 512, int maxHeight = 4096);

  // The atlas every label shares.
  static GlyphAtlas& shared();

  const AtlasGlyph& glyph(const UiFont& font, int pixelSize, char32_t codepoint);
  const std::shared_ptr<Image2D>& image() const { return image_; }
  // Changes whenever glyph positions held elsewhere become invalid (the atlas grew or was
  // emptied); a label compares it with the one it laid out against.
  std::uint64_t generation() const { return generation_; }
  std::uint64_t rasterisedCount() const { return rasterised_; }
  std::size_t glyphCount() const { return glyphs_.size(); }

 private:
  bool place(int width, int height, int& x, int& y);
  void grow();
  void reset();
  void blit(const GlyphBitmap& bitmap, int x, int y);

  std::shared_ptr<Image2D> image_;
  std::unordered_map<std::uint64_t, AtlasGlyph> glyphs_;
  int maxHeight_;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
  std::uint64_t generation_ = 1;
  std::uint64_t rasterised_ = 0;
};

}  // namespace eng
