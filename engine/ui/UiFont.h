#pragma once
// A TrueType face for labels, read once and shared. The game ships DejaVu Sans in two weights;
// a font file under the assets' fonts/ folder takes precedence over the system's copy.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace eng {

enum class FontStyle { Normal, Bold };
std::span<const char* const> enumNames(FontStyle);

struct GlyphBitmap {
  int width = 0, height = 0;
  int offsetX = 0, offsetY = 0;  // of the top-left pixel from the pen, y down
  std::vector<std::uint8_t> pixels;
};

class UiFont {
 public:
  struct LineMetrics {
    float ascent = 0, descent = 0, lineGap = 0;  // pixels; descent is negative
  };

  // Null (with the reason logged) when the file cannot be read or is not a font.
  static std::shared_ptr<UiFont> loadFile(const std::string& path);
  // The game's face for a style, found once; null when no copy of it exists.
  static UiFont* forStyle(FontStyle style);

  ~UiFont();
  int id() const { return id_; }
  const std::string& path() const { return path_; }

  LineMetrics lineMetrics(float pixelSize) const;
  float advance(char32_t codepoint, float pixelSize) const;
  float kerning(char32_t left, char32_t right, float pixelSize) const;
  bool hasGlyph(char32_t codepoint) const;
  GlyphBitmap rasterise(char32_t codepoint, float pixelSize) const;

 private:
  UiFont() = default;
  float scaleFor(float pixelSize) const;
  struct Face;
  std::unique_ptr<Face> face_;
  std::vector<unsigned char> data_;
  std::string path_;
  int id_ = 0;
};

}  // namespace eng
