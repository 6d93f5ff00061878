/*
 * Turns UTF-8 text into positioned glyph quads. layout decodes the text, breaks it into lines, and
 * walks a pen along each line, asking the atlas for every glyph. Distances are in screen pixels
 * measured down from the top of the rectangle until each quad is converted to the label's units
 * with y up. Requesting a glyph can change the atlas, so the final texture coordinates wait until
 * all lines are placed.
 */
#include "engine/ui/TextLayout.h"

#include <array>

namespace eng {

std::span<const char* const> enumNames(TextAlignment) {
  static constexpr std::array<const char*, 9> names{"UpperLeft", "UpperCenter", "UpperRight",
                                                    "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                    "LowerLeft", "LowerCenter", "LowerRight"};
  return names;
}

std::u32string TextLayout::decodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = s[i];
    // The high bits of the first byte tell how many bytes follow: 110 means one, 1110 two, 11110
    // three. Anything else, such as a continuation byte, cannot start a character and gives -1.
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xe ? 2 : (c >> 3) == 0x1e ? 3 : -1;
    if (extra < 0 || i + extra >= s.size()) {
      out.push_back(U'\uFFFD');  // a stray byte shows as a replacement mark, not as garbage
      ++i;
      continue;
    }
    // The mask keeps the payload bits of the first byte: five, four or three for one, two or three
    // following bytes. For C3 A9, 3 is shifted by six and joined with 0x29, giving 0xE9.
    char32_t cp = extra == 0 ? c : c & (0x3f >> extra);
    bool valid = true;
    for (int k = 1; k <= extra; ++k) {
      unsigned char next = s[i + k];
      valid = valid && (next & 0xc0) == 0x80;
      cp = (cp << 6) | (next & 0x3f);
    }
    out.push_back(valid ? cp : U'\uFFFD');
    // After a broken sequence only one byte is skipped, so a valid character right behind it is
    // still read: E2 82 41 gives two marks and then A.
    i += valid ? extra + 1 : 1;
  }
  return out;
}

float TextLayout::lineWidth(const std::u32string& line, const UiFont& font, float pixelSize) {
  float width = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    width += font.advance(line[i], pixelSize);
    // Kerning belongs to a pair, so the last character adds none; layout spaces its pen by the
    // same pairs.
    if (i + 1 < line.size()) width += font.kerning(line[i], line[i + 1], pixelSize);
  }
  return width;
}

// Fills lines greedily, word by word, and drops the space at which a line breaks. The last line is
// pushed even when empty, so a blank paragraph keeps its height.
static void wrapParagraph(const std::u32string& paragraph, const UiFont& font, float pixelSize, float maxWidth,
                          std::vector<std::u32string>& lines) {
  std::u32string line;
  std::size_t start = 0;
  while (start <= paragraph.size()) {
    std::size_t space = paragraph.find(U' ', start);
    std::size_t end = space == std::u32string::npos ? paragraph.size() : space;
    std::u32string word = paragraph.substr(start, end - start);
    std::u32string candidate = line.empty() ? word : line + U' ' + word;
    // A word wider than the whole line stays on a line of its own rather than being cut.
    if (!line.empty() && TextLayout::lineWidth(candidate, font, pixelSize) > maxWidth) {
      lines.push_back(line);
      line = word;
    } else {
      line = candidate;
    }
    if (space == std::u32string::npos) break;
    start = space + 1;
  }
  lines.push_back(line);
}

// Always returns at least one line, even for empty text, and layout relies on that when it
// subtracts one from the count. A final newline adds an empty line. Carriage returns before a
// newline are removed.
std::vector<std::u32string> TextLayout::breakLines(const std::u32string& text, const UiFont& font, float pixelSize,
                                                   float maxWidth) {
  std::vector<std::u32string> lines;
  std::size_t start = 0;
  for (;;) {
    std::size_t br = text.find(U'\n', start);
    std::u32string paragraph = text.substr(start, br == std::u32string::npos ? std::u32string::npos : br - start);
    if (!paragraph.empty() && paragraph.back() == U'\r') paragraph.pop_back();
    if (maxWidth > 0)
      wrapParagraph(paragraph, font, pixelSize, maxWidth, lines);
    else
      lines.push_back(paragraph);
    if (br == std::u32string::npos) break;
    start = br + 1;
  }
  return lines;
}

// With 100 of space and 60 used, the offsets are 0, 20 and 40. Text larger than its space gets a
// negative offset, so centred text sticks out equally on both sides.
static float alignedOffset(float space, float used, int column) {
  return column == 0 ? 0.0f : column == 1 ? (space - used) * 0.5f : space - used;
}

LaidText TextLayout::layout(std::string_view utf8, const TextStyle& style, const UiRect& rect, GlyphAtlas& atlas) {
  LaidText laid;
  if (!style.font || style.pixelSize <= 0 || style.pixelsPerUnit <= 0) return laid;
  const UiFont& font = *style.font;
  float px = float(style.pixelSize);
  float ppu = style.pixelsPerUnit;
  glm::vec2 box = rect.size() * ppu;
  auto lines = breakLines(decodeUtf8(utf8), font, px, style.wrap ? box.x : 0.0f);

  UiFont::LineMetrics m = font.lineMetrics(px);
  float lineHeight = (m.ascent - m.descent + m.lineGap) * style.lineSpacing;
  // The descent is subtracted, so it counts as negative below the baseline. With ascent 12,
  // descent -4 and gap 2, three lines take 16 + 2 * 18 = 52 pixels.
  float blockHeight = (m.ascent - m.descent) + lineHeight * float(lines.size() - 1);
  // Relies on the enumerators running row by row in threes: MiddleRight is 5, so column 2 and row
  // 1.
  int column = int(style.alignment) % 3, row = int(style.alignment) / 3;
  float top = alignedOffset(box.y, blockHeight, row);
  float atlasW = float(atlas.image()->width);

  float widest = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::u32string& line = lines[i];
    float width = lineWidth(line, font, px);
    widest = std::max(widest, width);
    float pen = alignedOffset(box.x, width, column);
    float baseline = top + m.ascent + lineHeight * float(i);
    for (std::size_t k = 0; k < line.size(); ++k) {
      AtlasGlyph g = atlas.glyph(font, style.pixelSize, line[k]);  // a copy: the atlas may move on
      // Glyphs without area, such as spaces, need no quad but still move the pen.
      if (g.width > 0 && g.height > 0) {
        float x0 = pen + g.offsetX, y0 = baseline + g.offsetY;
        LaidGlyph& out = laid.glyphs.emplace_back();
        // Flips y: with the top edge at 50 and 2 pixels per unit, a glyph 20 high starting 10
        // pixels down spans 35 to 45.
        out.rect.min = {rect.min.x + x0 / ppu, rect.max.y - (y0 + g.height) / ppu};
        out.rect.max = {rect.min.x + (x0 + g.width) / ppu, rect.max.y - y0 / ppu};
        // The atlas may grow taller during this layout; v is fixed up by the caller's generation check.
        out.uvMin = {g.x / atlasW, float(g.y)};
        out.uvMax = {(g.x + g.width) / atlasW, float(g.y + g.height)};
      }
      pen += g.advance;
      if (k + 1 < line.size()) pen += font.kerning(line[k], line[k + 1], px);
    }
  }
  // Read after the last glyph request, so every v is divided by the same, final height.
  float atlasH = float(atlas.image()->height);
  for (LaidGlyph& g : laid.glyphs) {
    g.uvMin.y /= atlasH;
    g.uvMax.y /= atlasH;
  }
  laid.lineCount = int(lines.size());
  laid.size = glm::vec2(widest, blockHeight) / ppu;
  return laid;
}

}  // namespace eng
