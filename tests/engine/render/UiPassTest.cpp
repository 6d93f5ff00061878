// The UI pass draws draw-list quads at their pixels, over the 3D view, with the images'
// alpha (glyph atlases as coverage) and uploads an unchanged image only once.
#include "RenderFixture.h"

namespace rendertest {
namespace {

// Makes a plain quad with its corners running clockwise on screen from the top left, as y grows
// downwards here. Image and uvs keep their defaults unless the caller sets them.
eng::UiQuad rect(glm::vec2 topLeft, glm::vec2 bottomRight, glm::vec4 color) {
  eng::UiQuad quad;
  quad.corners[0] = topLeft;
  quad.corners[1] = {bottomRight.x, topLeft.y};
  quad.corners[2] = bottomRight;
  quad.corners[3] = {topLeft.x, bottomRight.y};
  quad.color = color;
  return quad;
}

// Puts a camera that clears to opaque black behind the UI, so a pixel no quad touches reads (0, 0,
// 0, 255).
class UiPassTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    auto& camera = addCamera({0, 1, -6}, {0, 1, 0});
    camera.clearMode = eng::ClearMode::Color;
    camera.clearColor = {0, 0, 0, 1};
    // The source hands over a pointer to list_ on each call, so a test fills list_ before frame()
    // and its quads stay for later frames too.
    renderer_->setUiSource([this](std::vector<const eng::UiDrawList*>& lists) { lists.push_back(&list_); });
  }
  eng::UiDrawList list_;
};

TEST_F(UiPassTest, WhiteQuadCoversExactlyItsPixels) {
  list_.quads.push_back(rect({20, 30}, {60, 50}, glm::vec4(1)));
  frame();
  EXPECT_EQ(pixel(20, 30), glm::ivec4(255, 255, 255, 255));
  EXPECT_EQ(pixel(59, 49), glm::ivec4(255, 255, 255, 255));
  // The right and bottom edges are exclusive: x covers 20 to 59 and y covers 30 to 49. These three
  // pixels lie one step outside.
  EXPECT_EQ(pixel(19, 30), glm::ivec4(0, 0, 0, 255));
  EXPECT_EQ(pixel(60, 49), glm::ivec4(0, 0, 0, 255));
  EXPECT_EQ(pixel(20, 50), glm::ivec4(0, 0, 0, 255));
}

TEST_F(UiPassTest, LaterQuadsAndListsDrawOverEarlierOnes) {
  eng::UiDrawList overlay;
  list_.quads.push_back(rect({0, 0}, {100, 100}, {1, 0, 0, 1}));
  list_.quads.push_back(rect({10, 10}, {30, 30}, {0, 1, 0, 1}));
  overlay.quads.push_back(rect({20, 20}, {40, 40}, {0, 0, 1, 0.5f}));
  // Submitted directly, not through the source, and expected on top of the source's list.
  renderer_->submitUi(overlay);
  frame();
  EXPECT_EQ(pixel(5, 5), glm::ivec4(255, 0, 0, 255));
  EXPECT_EQ(pixel(15, 15), glm::ivec4(0, 255, 0, 255));
  glm::ivec4 blended = pixel(25, 25);  // half blue over green
  // Half of 255 is 127.5, and the tolerance takes up the rounding.
  EXPECT_NEAR(blended.g, 128, 2);
  EXPECT_NEAR(blended.b, 128, 2);
  EXPECT_EQ(blended.a, 255);
  // A submitted list is for one frame only.
  frame();
  EXPECT_EQ(pixel(25, 25), glm::ivec4(0, 255, 0, 255));
}

TEST_F(UiPassTest, GlyphAtlasIsCoverageAndUploadedOnceWhileUnchanged) {
  auto atlas = std::make_shared<eng::Image2D>();
  atlas->width = 2;
  atlas->height = 1;
  atlas->singleChannel = true;
  // With a single channel there is one byte per texel, even though the field is called rgba.
  atlas->rgba = {255, 0};  // left texel covered, right texel empty
  eng::UiQuad left = rect({0, 0}, {40, 40}, {1, 1, 0, 1});
  left.image = atlas;
  left.uvMin = {0.0f, 0.0f};
  // Each texel is half the picture wide. Keeping to the outer quarters stays clear of the border
  // at 0.5, where filtering could mix the two.
  left.uvMax = {0.25f, 1.0f};
  eng::UiQuad right = left;
  // The second quad lies 60 pixels to the right, over x 60 to 99, so pixel 80 is in its middle.
  right.corners[0] += glm::vec2(60, 0);
  right.corners[1] += glm::vec2(60, 0);
  right.corners[2] += glm::vec2(60, 0);
  right.corners[3] += glm::vec2(60, 0);
  right.uvMin = {0.75f, 0.0f};
  right.uvMax = {1.0f, 1.0f};
  list_.quads = {left, right};
  frame();
  // The second frame draws the atlas again with its version unchanged.
  frame();
  EXPECT_EQ(pixel(20, 20), glm::ivec4(255, 255, 0, 255));
  EXPECT_EQ(pixel(80, 20), glm::ivec4(0, 0, 0, 255));
  EXPECT_EQ(renderer_->stats().uiDrawCalls, 1) << "quads of one image go out in one draw";

  atlas->rgba = {0, 255};
  // The version tells the renderer that the bytes changed, so it must go up with each edit made in
  // place.
  ++atlas->version;
  frame();
  EXPECT_EQ(pixel(20, 20), glm::ivec4(0, 0, 0, 255));
  EXPECT_EQ(pixel(80, 20), glm::ivec4(255, 255, 0, 255));
}

TEST_F(UiPassTest, CornerUvsOverrideTheRectangularCut) {
  auto picture = std::make_shared<eng::Image2D>();
  picture->width = 4;
  picture->height = 1;
  picture->rgba = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};  // red half, blue half
  eng::UiQuad whole = rect({0, 0}, {60, 40}, glm::vec4(1));
  whole.image = picture;
  eng::UiQuad slice = whole;  // a gauge slice taking its colour from the blue half only
  for (auto& corner : slice.corners) corner += glm::vec2(80, 0);
  slice.hasCornerUvs = true;
  // All corners share one point in the last blue texel, so the slice has a single colour. Cut as a
  // rectangle instead, pixel 85 would take u of about 0.09, which is red.
  for (auto& uv : slice.cornerUvs) uv = {0.9f, 0.5f};
  list_.quads = {whole, slice};
  frame();
  EXPECT_EQ(pixel(5, 20), glm::ivec4(255, 0, 0, 255));
  EXPECT_EQ(pixel(55, 20), glm::ivec4(0, 0, 255, 255));
  EXPECT_EQ(pixel(85, 20), glm::ivec4(0, 0, 255, 255)) << "corner uvs ignored";
}

}  // namespace
}  // namespace rendertest
