#pragma once
// Places the glyphs of a text inside a label's rectangle: explicit line breaks, optional word
// wrapping at the rectangle's width, nine alignments, line spacing. Works in screen pixels at
// the size the text is drawn, then hands back quads in the label's own space.
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/UiLayout.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class TextAlignment {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};
std::span<const char* const> enumNames(TextAlignment);

struct TextStyle {
  const UiFont* font = nullptr;
  int pixelSize = 14;          // the size on screen
  float pixelsPerUnit = 1.0f;  // screen pixels per unit of the label's space
  TextAlignment alignment = TextAlignment::UpperLeft;
  bool wrap = true;
  float lineSpacing = 1.0f;
};

struct LaidGlyph {
  UiRect rect;  // in the label's space
  glm::vec2 uvMin{0.0f}, uvMax{0.0f};
};

struct LaidText {
  std::vector<LaidGlyph> glyphs;
  int lineCount = 0;
  glm::vec2 size{0.0f};  // of the text block, in the label's units
};

class TextLayout {
 public:
  static LaidText layout(std::string_view utf8, const TextStyle& style, const UiRect& rect, GlyphAtlas& atlas);
  static std::u32string decodeUtf8(std::string_view utf8);
  // The text split into lines as drawn (breaks and, with maxWidth > 0, wrapping), in pixels.
  static std::vector<std::u32string> breakLines(const std::u32string& text, const UiFont& font, float pixelSize, float maxWidth);
  static float lineWidth(const std::u32string& line, const UiFont& font, float pixelSize);
};

}  // namespace eng
