/*
 * Reads TrueType files and answers questions about their glyphs through stb_truetype, whose
 * implementation is compiled into this source. forStyle finds and keeps one face per style, and
 * loadFile does the reading. Measurements and bitmaps all use the same em-based scale, so
 * advances, kerning and rasterised glyphs agree at a given pixel size.
 */
#include "engine/ui/UiFont.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

// Static so that another part of the engine may carry its own copy; most of it goes unused.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include "stb_truetype.h"
#pragma GCC diagnostic pop

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace eng {

std::span<const char* const> enumNames(FontStyle) {
  // Indexed by the enumerator's value, so the order must follow FontStyle.
  static constexpr std::array<const char*, 2> names{"Normal", "Bold"};
  return names;
}

struct UiFont::Face {
  stbtt_fontinfo info;
};

UiFont::~UiFont() = default;

std::shared_ptr<UiFont> UiFont::loadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    log::errorf("font {}: cannot open the file", path);
    return nullptr;
  }
  std::shared_ptr<UiFont> font(new UiFont());
  // stb_truetype keeps a pointer into these bytes instead of copying them, so data_ must stay
  // unchanged for as long as the face is used.
  font->data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  font->face_ = std::make_unique<Face>();
  int offset = stbtt_GetFontOffsetForIndex(font->data_.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&font->face_->info, font->data_.data(), offset)) {
    log::errorf("font {}: not a TrueType font", path);
    return nullptr;
  }
  static int nextId = 0;
  // Ids start at 1 and are taken only by fonts that loaded, which leaves 0 for a font without one.
  font->id_ = ++nextId;
  font->path_ = path;
  return font;
}

// The system path is returned without a check; loadFile logs the failure if nothing is there.
static std::string findFontFile(const char* fileName) {
  if (Engine::exists()) {
    std::string relative = std::string("fonts/") + fileName;
    if (Engine::get().assets().exists(relative)) return Engine::get().assets().resolve(relative).string();
  }
  return std::string("/usr/share/fonts/truetype/dejavu/") + fileName;
}

UiFont* UiFont::forStyle(FontStyle style) {
  static std::shared_ptr<UiFont> faces[2];
  static bool tried[2] = {false, false};
  int index = style == FontStyle::Bold ? 1 : 0;
  if (!tried[index]) {
    // Set before loading, so a font that fails is logged once and not tried again at each request.
    tried[index] = true;
    faces[index] = loadFile(findFontFile(index == 1 ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf"));
  }
  return faces[index].get();
}

// Pixels per font unit, with pixelSize as the height of the em: at 32 pixels, a face of 2048 units
// per em gives 1/64, so an advance of 1024 units is 16 pixels.
float UiFont::scaleFor(float pixelSize) const { return stbtt_ScaleForMappingEmToPixels(&face_->info, pixelSize); }

UiFont::LineMetrics UiFont::lineMetrics(float pixelSize) const {
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&face_->info, &ascent, &descent, &gap);
  float s = scaleFor(pixelSize);
  return {ascent * s, descent * s, gap * s};
}

float UiFont::advance(char32_t codepoint, float pixelSize) const {
  int advance = 0, bearing = 0;
  stbtt_GetCodepointHMetrics(&face_->info, int(codepoint), &advance, &bearing);
  return advance * scaleFor(pixelSize);
}

float UiFont::kerning(char32_t left, char32_t right, float pixelSize) const {
  // Usually negative or zero; it is to be added to the left glyph's advance.
  return stbtt_GetCodepointKernAdvance(&face_->info, int(left), int(right)) * scaleFor(pixelSize);
}

bool UiFont::hasGlyph(char32_t codepoint) const { return stbtt_FindGlyphIndex(&face_->info, int(codepoint)) != 0; }

// The box is relative to the pen on the baseline with y down, so a glyph reaching from 12 pixels
// above to 3 below has offsetY -12 and height 15.
GlyphBitmap UiFont::rasterise(char32_t codepoint, float pixelSize) const {
  GlyphBitmap bitmap;
  float s = scaleFor(pixelSize);
  int x0, y0, x1, y1;
  stbtt_GetCodepointBitmapBox(&face_->info, int(codepoint), s, s, &x0, &y0, &x1, &y1);
  bitmap.width = x1 - x0;
  bitmap.height = y1 - y0;
  bitmap.offsetX = x0;
  bitmap.offsetY = y0;
  // A space has an empty box: the caller gets no pixels and must still move the pen by advance().
  if (bitmap.width <= 0 || bitmap.height <= 0) return bitmap;
  bitmap.pixels.resize(std::size_t(bitmap.width) * bitmap.height);
  stbtt_MakeCodepointBitmap(&face_->info, bitmap.pixels.data(), bitmap.width, bitmap.height, bitmap.width, s, s,
                            int(codepoint));
  return bitmap;
}

}  // namespace eng
