#include "engine/ui/Label.h"

#include <cmath>

namespace eng {

void Label::describeFields(FieldList<Label>& f) {
  describeGraphicFields(f);
  f.add("text", &Label::text)
      .add("fontSize", &Label::fontSize)
      .add("fontStyle", &Label::fontStyle)
      .add("alignment", &Label::alignment)
      .add("wrap", &Label::wrap)
      .add("lineSpacing", &Label::lineSpacing);
}

Label::CacheKey Label::keyFor(const UiFrame& frame, float canvasScale) const {
  CacheKey key;
  // Rasterised at the canvas scale, not the element's own: a pop animation scaling the label
  // every frame would otherwise rasterise new glyph sizes every frame.
  key.pixelSize = std::max(1, int(std::lround(fontSize * canvasScale)));
  key.pixelsPerUnit = canvasScale;
  key.fontStyle = fontStyle;
  key.alignment = alignment;
  key.wrap = wrap;
  key.lineSpacing = lineSpacing;
  key.rectMin = frame.rect.min;
  key.rectMax = frame.rect.max;
  key.atlasGeneration = GlyphAtlas::shared().generation();
  return key;
}

const LaidText& Label::laidOut(const UiFrame& frame, float canvasScale) {
  CacheKey key = keyFor(frame, canvasScale);
  if (hasCache_ && key == cachedKey_ && text == cachedText_) return cached_;
  GlyphAtlas& atlas = GlyphAtlas::shared();
  TextStyle style{UiFont::forStyle(fontStyle), key.pixelSize, canvasScale, alignment, wrap, lineSpacing};
  // The atlas may grow while this text is placed; then the earlier glyphs' uvs are stale,
  // and a second pass (which rasterises nothing new) gets them right.
  for (int pass = 0; pass < 2; ++pass) {
    std::uint64_t before = atlas.generation();
    cached_ = TextLayout::layout(text, style, frame.rect, atlas);
    if (atlas.generation() == before) break;
  }
  key.atlasGeneration = atlas.generation();
  cachedKey_ = key;
  cachedText_ = text;
  hasCache_ = true;
  ++layoutCount_;
  return cached_;
}

void Label::appendQuads(UiDrawContext& context, const UiFrame& frame) {
  if (text.empty()) return;
  const LaidText& laid = laidOut(frame, context.canvasScale());
  glm::vec4 colour = drawnColor();
  EmittedKey key{frame.toScreen, colour, context.alpha, context.screenHeight(), layoutCount_};
  std::vector<UiQuad>& quads = context.list().quads;
  if (key == emittedKey_) {
    quads.insert(quads.end(), emitted_.begin(), emitted_.end());
    return;
  }
  std::size_t first = quads.size();
  const std::shared_ptr<const Image2D> atlas = GlyphAtlas::shared().image();
  for (const LaidGlyph& g : laid.glyphs) context.addRect(frame, g.rect, g.uvMin, g.uvMax, colour, atlas);
  emitted_.assign(quads.begin() + std::ptrdiff_t(first), quads.end());
  emittedKey_ = key;
}

}  // namespace eng
