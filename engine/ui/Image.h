#pragma once
// A coloured rectangle, optionally showing a picture, optionally filled only in part: bars
// fill horizontally or vertically, gauges fill round the centre.
#include "engine/ui/Graphic.h"
#include "engine/ui/UiTexture.h"

#include <memory>
#include <span>

namespace eng {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
std::span<const char* const> enumNames(ImageType);
std::span<const char* const> enumNames(FillMethod);

class Image : public Graphic {
 public:
  std::shared_ptr<UiTexture> texture;  // null: a plain colour
  ImageType imageType = ImageType::Simple;  // "type" names the component in scene files
  FillMethod fillMethod = FillMethod::Horizontal;
  // Where the fill starts: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
  // Radial360 0 bottom, 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  float fillAmount = 1.0f;
  bool fillClockwise = true;

  static void describeFields(FieldList<Image>& f);
  void appendQuads(UiDrawContext& context, const UiFrame& frame) override;

 private:
  void appendLinearFill(UiDrawContext& context, const UiFrame& frame, float amount);
  void appendRadialFill(UiDrawContext& context, const UiFrame& frame, float amount);
  std::shared_ptr<const Image2D> picture() const { return texture ? texture->image() : nullptr; }
};

}  // namespace eng
