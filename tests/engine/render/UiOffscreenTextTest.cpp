// The UI drawn by the real renderer into an offscreen frame, checked by its pixels.
#include "RenderFixture.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace rendertest {
namespace {

class UiOffscreenTextTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    engine_->input().setScreenSize({kWidth, kHeight});
    ui_ = std::make_unique<eng::UiSystem>(*engine_);
    ui_->connect(*renderer_);
  }
  void TearDown() override {
    renderer_->setUiSource({});
    ui_.reset();
    RenderTest::TearDown();
  }
  // Pixel rectangles with the origin at the top left, as in the PNG.
  struct PixelRect {
    int x0, y0, x1, y1;
    bool contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
  };
  PixelRect pixelRectOf(const eng::RectTransform& rect) {
    auto c = rect.worldCorners();
    return {int(c[0].x), int(kHeight - c[1].y), int(c[2].x + 0.999f), int(kHeight - c[0].y + 0.999f)};
  }
  bool bright(glm::ivec4 p) { return p.r > 150 && p.g > 150 && p.b > 150; }

  std::unique_ptr<eng::UiSystem> ui_;
};

TEST_F(UiOffscreenTextTest, TextIsDrawnWhereTheLabelIs) {
  // No camera: the frame is black under the UI. One pixel per canvas unit keeps the sizes plain.
  auto& canvas = engine_->scene().createObject("Canvas").addComponent<eng::Canvas>();
  canvas.scaleMode = eng::CanvasScaleMode::ConstantPixelSize;
  auto& object = engine_->scene().createObject("Score", &canvas.gameObject());
  auto& rect = object.addComponent<eng::RectTransform>();
  rect.anchorMin = rect.anchorMax = rect.pivot = {0, 1};  // top left
  rect.anchoredPosition = {8, -10};
  rect.sizeDelta = {70, 34};
  auto& label = object.addComponent<eng::Label>();
  label.text = "HH";
  label.fontSize = 28;
  label.fontStyle = eng::FontStyle::Bold;
  label.alignment = eng::TextAlignment::MiddleCenter;
  frame();

  PixelRect inside = pixelRectOf(rect);
  int brightInside = 0, brightOutside = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      if (!bright(pixel(x, y))) continue;
      (inside.contains(x, y) ? brightInside : brightOutside)++;
    }
  EXPECT_GT(brightInside, 60) << "the strokes of two bold capitals";
  EXPECT_EQ(brightOutside, 0);
  EXPECT_FALSE(bright(pixel(inside.x0 + 35, inside.y0 + 17))) << "the gap between the letters stays dark";
}

TEST_F(UiOffscreenTextTest, ImagesFollowTheCanvasScale) {
  // A 960x540 unit panel in the middle of a 1920x1080 layout covers the middle half of any
  // 4:3 frame's width when the canvas matches the width.
  auto& canvas = engine_->scene().createObject("Canvas").addComponent<eng::Canvas>();
  canvas.matchWidthOrHeight = 0;
  auto& object = engine_->scene().createObject("Panel", &canvas.gameObject());
  object.addComponent<eng::RectTransform>().sizeDelta = {960, 540};
  object.addComponent<eng::Image>().color = {1, 0, 0, 1};
  frame();

  EXPECT_PRED1(isRed, centre());
  EXPECT_PRED1(isRed, pixel(kWidth / 4 + 2, kHeight / 2));
  EXPECT_FALSE(isRed(pixel(kWidth / 4 - 3, kHeight / 2)));
  EXPECT_FALSE(isRed(pixel(kWidth / 2, kHeight / 2 - kWidth * 540 / 1920 / 2 - 3)));
}

}  // namespace
}  // namespace rendertest
