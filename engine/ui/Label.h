#pragma once
// A line or block of text in DejaVu Sans. The glyph quads are laid out once and kept until
// the text, size, style or rectangle changes, so an unchanged label costs only copying them.
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

#include <string>

namespace eng {

class Label : public Graphic {
 public:
  std::string text;
  float fontSize = 36.0f;  // canvas units: at the reference resolution, pixels
  FontStyle fontStyle = FontStyle::Normal;
  TextAlignment alignment = TextAlignment::UpperLeft;
  bool wrap = true;
  float lineSpacing = 1.0f;

  Label() { raycastTarget = false; }  // text on a button should not steal its clicks
  static void describeFields(FieldList<Label>& f);

  void setText(std::string value) { text = std::move(value); }
  void appendQuads(UiDrawContext& context, const UiFrame& frame) override;

  // Lays out (if needed) for a frame and canvas scale and returns the cached result.
  const LaidText& laidOut(const UiFrame& frame, float canvasScale);
  std::uint64_t layoutCount() const { return layoutCount_; }

 private:
  struct CacheKey {
    int pixelSize = 0;
    float pixelsPerUnit = 0;
    FontStyle fontStyle = FontStyle::Normal;
    TextAlignment alignment = TextAlignment::UpperLeft;
    bool wrap = true;
    float lineSpacing = 0;
    glm::vec2 rectMin{0.0f}, rectMax{0.0f};
    std::uint64_t atlasGeneration = 0;
    bool operator==(const CacheKey&) const = default;
  };
  CacheKey keyFor(const UiFrame& frame, float canvasScale) const;

  CacheKey cachedKey_;
  std::string cachedText_;
  // The quads as last emitted: a label that did not move, change colour or change text hands
  // these over as they are, which is what keeps an unchanged HUD cheap.
  struct EmittedKey {
    glm::mat4 toScreen{0.0f};
    glm::vec4 color{-1.0f};
    float alpha = -1;
    float screenHeight = -1;
    std::uint64_t layout = 0;
    bool operator==(const EmittedKey&) const = default;
  };
  EmittedKey emittedKey_;
  std::vector<UiQuad> emitted_;
  LaidText cached_;
  bool hasCache_ = false;
  std::uint64_t layoutCount_ = 0;
};

}  // namespace eng
