#include "engine/ui/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

namespace eng {

static constexpr int kPadding = 1;  // keeps bilinear filtering from bleeding a neighbour in

GlyphAtlas::GlyphAtlas(int width, int height, int maxHeight) : image_(std::make_shared<Image2D>()), maxHeight_(maxHeight) {
  image_->width = width;
  image_->height = height;
  image_->singleChannel = true;
  image_->rgba.assign(std::size_t(width) * height, 0);
}

GlyphAtlas& GlyphAtlas::shared() {
  static GlyphAtlas atlas;
  return atlas;
}

static std::uint64_t glyphKey(const UiFont& font, int pixelSize, char32_t codepoint) {
  return (std::uint64_t(font.id()) << 48) | (std::uint64_t(pixelSize & 0xffff) << 32) | std::uint64_t(codepoint);
}

const AtlasGlyph& GlyphAtlas::glyph(const UiFont& font, int pixelSize, char32_t codepoint) {
  std::uint64_t key = glyphKey(font, pixelSize, codepoint);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

  GlyphBitmap bitmap = font.rasterise(codepoint, float(pixelSize));
  ++rasterised_;
  AtlasGlyph placed;
  placed.width = bitmap.width;
  placed.height = bitmap.height;
  placed.offsetX = bitmap.offsetX;
  placed.offsetY = bitmap.offsetY;
  placed.advance = font.advance(codepoint, float(pixelSize));
  if (bitmap.width > 0 && bitmap.height > 0) {
    if (!place(bitmap.width, bitmap.height, placed.x, placed.y)) {
      placed.width = placed.height = 0;  // larger than the whole atlas: drawn as a blank
    } else {
      blit(bitmap, placed.x, placed.y);
    }
  }
  return glyphs_.emplace(key, placed).first->second;
}

bool GlyphAtlas::place(int width, int height, int& x, int& y) {
  if (width + kPadding > image_->width) return false;
  for (int attempt = 0; attempt < 8; ++attempt) {
    if (shelfX_ + width + kPadding > image_->width) {
      shelfY_ += shelfHeight_;
      shelfX_ = 0;
      shelfHeight_ = 0;
    }
    if (shelfY_ + height + kPadding <= image_->height) {
      x = shelfX_;
      y = shelfY_;
      shelfX_ += width + kPadding;
      shelfHeight_ = std::max(shelfHeight_, height + kPadding);
      return true;
    }
    if (image_->height < maxHeight_)
      grow();
    else
      reset();
  }
  return false;
}

void GlyphAtlas::grow() {
  // Rows are kept, so glyphs stay where they are; only their normalised uvs change.
  image_->height *= 2;
  image_->rgba.resize(std::size_t(image_->width) * image_->height, 0);
  ++image_->version;
  ++generation_;
}

void GlyphAtlas::reset() {
  // Full at the largest size (a game that shows text at very many sizes): start over, and
  // labels lay out again against the new atlas on their next draw.
  glyphs_.clear();
  std::fill(image_->rgba.begin(), image_->rgba.end(), 0);
  shelfX_ = shelfY_ = shelfHeight_ = 0;
  ++image_->version;
  ++generation_;
}

void GlyphAtlas::blit(const GlyphBitmap& bitmap, int x, int y) {
  for (int row = 0; row < bitmap.height; ++row)
    std::memcpy(&image_->rgba[std::size_t(y + row) * image_->width + x], &bitmap.pixels[std::size_t(row) * bitmap.width],
                std::size_t(bitmap.width));
  ++image_->version;
}

}  // namespace eng
