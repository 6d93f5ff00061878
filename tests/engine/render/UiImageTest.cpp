#include "UiFixture.h"

#include "engine/render/PngWriter.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTexture.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

using namespace uitest;

namespace {

// Area of a quad from its corners (a triangle repeats a corner), by the shoelace formula.
float area(const eng::UiQuad& q) {
  float twice = 0;
  for (int i = 0; i < 4; ++i) {
    const glm::vec2 &a = q.corners[i], &b = q.corners[(i + 1) % 4];
    // A repeated corner adds a.x * a.y - a.x * a.y = 0, so triangles need no case of their own.
    twice += a.x * b.y - b.x * a.y;
  }
  return std::abs(twice) * 0.5f;
}

class UiImageTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    canvas_ = &makeCanvas();
    object_ = &addImage("Gauge", canvas_->gameObject(), {0, 0}, {400, 200});
    image_ = object_->getComponent<eng::Image>();
    // Filled is the starting type for every test here; those about plain images switch back to
    // Simple themselves.
    image_->imageType = eng::ImageType::Filled;
  }
  std::vector<eng::UiQuad> quads() {
    std::vector<eng::UiDrawList> lists;
    eng::UiSystem::buildDrawLists(engine_->scene(), screen(), lists);
    // Only the first list is returned, which is enough while the scene has a single canvas. No
    // list and an empty list look the same to the caller.
    return lists.empty() ? std::vector<eng::UiQuad>{} : lists.front().quads;
  }
  // The rectangle in draw-list pixels (y down).
  glm::vec2 topLeft() const { return {960 - 200, 540 - 100}; }
  // These three point into the engine's scene, so they are valid only until TearDown resets the
  // engine.
  eng::Canvas* canvas_ = nullptr;
  eng::GameObject* object_ = nullptr;
  eng::Image* image_ = nullptr;
};

TEST_F(UiImageTest, HorizontalAndVerticalFillsCutTheRectangleAndItsPicture) {
  image_->fillAmount = 0.25f;
  auto left = quads();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].corners[0], topLeft());
  // A quarter of the 400 pixel width is 100, at full height; the picture is cut at the same share,
  // so it is not squeezed.
  EXPECT_EQ(left[0].corners[2], topLeft() + glm::vec2(100, 200));
  EXPECT_EQ(left[0].uvMax.x, 0.25f);

  image_->fillOrigin = 1;  // from the right
  auto right = quads();
  // The quarter that stays starts 400 - 100 = 300 pixels from the left, at u = 0.75.
  EXPECT_EQ(right[0].corners[0], topLeft() + glm::vec2(300, 0));
  EXPECT_EQ(right[0].uvMin.x, 0.75f);

  image_->fillMethod = eng::FillMethod::Vertical;
  image_->fillOrigin = 0;  // from the bottom
  auto bottom = quads();
  // Filling from the bottom leaves the lowest 200 * 0.25 = 50 pixels, which start 150 below the
  // top in y-down pixels.
  EXPECT_EQ(bottom[0].corners[0], topLeft() + glm::vec2(0, 150));
  EXPECT_EQ(bottom[0].uvMin.y, 0.75f) << "picture rows run top down";

  image_->fillAmount = 0;
  EXPECT_TRUE(quads().empty());
}

TEST_F(UiImageTest, RadialFillCoversItsShareOfTheRectangleFromItsOrigin) {
  // A square splits into eight equal triangles at the corners and the middles of its sides,
  // so eighths of a turn from a side's middle cover exact eighths of it.
  object_->getComponent<eng::RectTransform>()->sizeDelta = {200, 200};
  image_->fillMethod = eng::FillMethod::Radial360;
  struct Case {
    int origin;
    bool clockwise;
    float amount;
  };
  // Each amount is a whole number of eighths, so the expected area is exact: 0.625 of 200 x 200 is
  // 25000.
  const Case cases[] = {{2, true, 0.25f}, {0, false, 0.625f}, {1, true, 1.0f}, {3, true, 0.125f}, {0, true, 0.875f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "origin " << c.origin << (c.clockwise ? " clockwise " : " anticlockwise ") << c.amount);
    image_->fillOrigin = c.origin;
    image_->fillClockwise = c.clockwise;
    image_->fillAmount = c.amount;
    float covered = 0;
    // A radial fill may be cut into several quads, so their areas are summed before comparing.
    for (auto& q : quads()) {
      EXPECT_TRUE(q.hasCornerUvs);
      covered += area(q);
    }
    EXPECT_NEAR(covered, 200 * 200 * c.amount, 1.0f);
  }

  // A quarter from the top, clockwise, is the top-right quarter (draw lists are y down).
  image_->fillOrigin = 2;
  image_->fillClockwise = true;
  image_->fillAmount = 0.25f;
  for (auto& q : quads())
    for (auto& p : q.corners) {
      EXPECT_GE(p.x, 960 - 0.01f);
      EXPECT_LE(p.y, 540 + 0.01f);
    }
}

TEST_F(UiImageTest, CanvasGroupsFadeAndCanvasesSortTheirLists) {
  image_->imageType = eng::ImageType::Simple;
  image_->color = {1, 0, 0, 0.8f};
  canvas_->gameObject().addComponent<eng::CanvasGroup>().alpha = 0.5f;
  auto& top = makeCanvas("Top", 3);
  addImage("Badge", top.gameObject(), {0, 0}, {10, 10});
  // The first canvas gets the higher order, so the expected order of the lists differs from the
  // order of creation.
  canvas_->sortOrder = 7;

  std::vector<eng::UiDrawList> lists;
  eng::UiSystem::buildDrawLists(engine_->scene(), screen(), lists);
  ASSERT_EQ(lists.size(), 2u);
  EXPECT_EQ(lists[0].sortOrder, 3);
  EXPECT_EQ(lists[1].sortOrder, 7);
  ASSERT_EQ(lists[1].quads.size(), 1u);
  // The group's alpha multiplies the image's own: 0.8 * 0.5 = 0.4.
  EXPECT_FLOAT_EQ(lists[1].quads[0].color.a, 0.4f);

  object_->setActive(false);
  eng::UiSystem::buildDrawLists(engine_->scene(), screen(), lists);
  // The vector is reused, so this also needs the old quads to be replaced. The canvas keeps its
  // list although nothing is left in it.
  EXPECT_TRUE(lists[1].quads.empty());
}

TEST_F(UiImageTest, PicturesLoadOnceByNameAndBadFilesAreNamed) {
  std::vector<std::uint8_t> pixels(4 * 2 * 4, 0);
  pixels[0] = 255, pixels[3] = 255;  // top-left red, the rest transparent
  ASSERT_TRUE(eng::PngWriter::write((root_ / "ui/badge.png").string(), 4, 2, pixels));
  auto badge = engine_->assets().load<eng::UiTexture>("ui/badge.png");
  ASSERT_NE(badge->image(), nullptr);
  EXPECT_EQ(badge->image()->width, 4);
  EXPECT_EQ(badge->image()->height, 2);
  EXPECT_EQ(badge->image()->rgba, pixels);
  EXPECT_EQ(engine_->assets().load<eng::UiTexture>("ui/badge.png"), badge) << "one copy for every image showing it";

  image_->texture = badge;
  image_->imageType = eng::ImageType::Simple;
  EXPECT_EQ(quads().at(0).image, badge->image());

  writeFile("ui/notes.png", "not a picture");
  for (const char* name : {"ui/notes.png", "ui/missing.png"}) {
    try {
      engine_->assets().load<eng::UiTexture>(name);
      ADD_FAILURE() << name << " loaded";
    } catch (const eng::ContentError& e) {
      EXPECT_EQ(e.file(), name);
    }
  }

  // A sound header over cut-off pixels: this headless engine decodes the picture when it is
  // first drawn and names the file then, every time; an engine that draws finds it at load.
  std::ifstream whole(root_ / "ui/badge.png", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(whole)), std::istreambuf_iterator<char>());
  writeFile("ui/cut.png", bytes.substr(0, 40));
  auto cut = engine_->assets().load<eng::UiTexture>("ui/cut.png");
  for (int look = 0; look < 2; ++look) {
    try {
      cut->image();
      ADD_FAILURE() << "a cut-off picture decoded";
    } catch (const eng::ContentError& e) {
      EXPECT_EQ(e.file(), "ui/cut.png");
    }
  }
  eng::Assets drawing(root_);
  EXPECT_THROW(drawing.load<eng::UiTexture>("ui/cut.png"), eng::ContentError);
}

}  // namespace
