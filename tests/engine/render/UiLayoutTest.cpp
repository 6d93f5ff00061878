/*
 * Checks where UI rectangles land on the screen, in pixels with y up, against positions worked out
 * by hand. Each test builds a canvas and rectangles with the fixture's helpers, changes anchors,
 * pivot, scale mode or transform, and then asks for the corners or centre. Corners come in the
 * order bottom-left, top-left, top-right, bottom-right. On the fixture's 1920x1080 screen one
 * canvas unit is one pixel; tests that need another scale set the screen or the scale factor
 * themselves. The last test looks at a canvas in the world through a camera and also checks hit
 * testing and draw lists.
 */
#include "UiFixture.h"

#include "engine/core/Fields.h"
#include "engine/render/Camera.h"

#include <cmath>

using namespace uitest;

namespace {

// Allows a hundredth of a pixel for rounding. Both checks are non-fatal, so a wrong x does not
// hide a wrong y.
void expectNear(glm::vec2 actual, glm::vec2 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
  EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
}

// One screen and the scale it should give. A match of 0 takes the width ratio, 1 the height ratio,
// and 0.5 their geometric mean: 1024x768 has ratios 0.533 and 0.711, which give about 0.616.
struct ScreenCase {
  glm::ivec2 screen;
  float match;
  float expectedScale;  // worked out by hand from the screen and 1920x1080
};

// 16:9 at several sizes, 4:3 and an ultra-wide screen, each matched by width, height or both.
const ScreenCase kScreens[] = {
    {{1920, 1080}, 0.5f, 1.0f},
    {{1280, 720}, 0.5f, 1280.0f / 1920.0f},
    {{3840, 2160}, 0.0f, 2.0f},
    {{1024, 768}, 0.0f, 1024.0f / 1920.0f},
    {{1024, 768}, 1.0f, 768.0f / 1080.0f},
    {{1024, 768}, 0.5f, std::sqrt((1024.0f / 1920.0f) * (768.0f / 1080.0f))},
    {{2560, 1080}, 0.5f, std::sqrt(2560.0f / 1920.0f)},
};

class UiLayoutTest : public UiTest {};

TEST_F(UiLayoutTest, CornersFollowAnchorsAndPivotAtEveryScreenSize) {
  for (const ScreenCase& c : kScreens) {
    SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
    setScreen(c.screen);
    glm::vec2 W(c.screen);
    float s = c.expectedScale;
    auto& canvas = makeCanvas();
    canvas.matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas.effectiveScale(W), s, 1e-4f);

    // Pinned to the top-right corner, 20 units in.
    auto& corner = addRect("Corner", canvas.gameObject(), {-20, -20}, {200, 100});
    auto* r = corner.getComponent<eng::RectTransform>();
    // With anchors and pivot all on the top-right corner, the position is the gap from that corner
    // and the size extends left and down. At 1280x720 the scale is 2/3, so the top-right lands on
    // (1266.67, 706.67) and the bottom-left, 220 and 120 units in, on (1133.33, 640).
    r->anchorMin = r->anchorMax = r->pivot = {1, 1};
    auto corners = r->worldCorners();
    expectNear(corners[2], W - glm::vec2(20 * s), "top-right");
    expectNear(corners[0], W - glm::vec2(220 * s, 120 * s), "bottom-left");
    expectNear(corners[1], {W.x - 220 * s, W.y - 20 * s}, "top-left");
    expectNear(corners[3], {W.x - 20 * s, W.y - 120 * s}, "bottom-right");

    // Stretched over the whole canvas, 20 units in on every side.
    auto& inset = addRect("Inset", canvas.gameObject(), {0, 0}, {-40, -40});
    auto* ir = inset.getComponent<eng::RectTransform>();
    // Between separate anchors the size is added to the anchored span, so -40 makes the rectangle
    // 40 units smaller than the canvas; centred, that leaves 20 on each side.
    ir->anchorMin = {0, 0};
    ir->anchorMax = {1, 1};
    expectNear(ir->worldCorners()[0], glm::vec2(20 * s), "stretch bottom-left");
    expectNear(ir->worldCorners()[2], W - glm::vec2(20 * s), "stretch top-right");

    // A child pinned to the top-left of a centred panel: corners go through the parent's rect.
    auto& panel = addRect("Panel", canvas.gameObject(), {0, 0}, {800, 400});
    auto& child = addRect("Child", panel, {10, -10}, {100, 50});
    auto* cr = child.getComponent<eng::RectTransform>();
    cr->anchorMin = cr->anchorMax = {0, 1};
    cr->pivot = {0, 1};
    // Half of the 800 x 400 panel, scaled, from the middle of the screen. The child's far corner
    // is then its 10 unit offset plus its own 100 x 50 size, hence 110 and -60.
    glm::vec2 panelTopLeft = W * 0.5f + glm::vec2(-400 * s, 200 * s);
    expectNear(cr->worldCorners()[1], panelTopLeft + glm::vec2(10 * s, -10 * s), "child top-left");
    expectNear(cr->worldCorners()[3], panelTopLeft + glm::vec2(110 * s, -60 * s), "child bottom-right");

    // All cases share one engine, so this canvas and its rectangles are cleared away before the
    // next case builds its own.
    engine_->scene().destroyAllLoaded();
    frames(1);
  }
}

TEST_F(UiLayoutTest, ObjectTransformMovesTurnsAndScalesAroundThePivot) {
  auto& canvas = makeCanvas();
  auto& panel = addRect("Panel", canvas.gameObject(), {0, 0}, {400, 200});
  auto& child = addRect("Child", panel, {100, 0}, {20, 20});
  glm::vec2 middle = screen() * 0.5f;

  // The child sits 100 to the right of the panel's pivot, so the turn carries it to 100 above,
  // from (1060, 540) to (960, 640).
  panel.setLocalRotation(eng::eulerDegrees({0, 0, 90}));  // a quarter turn anticlockwise
  expectNear(centreOf(child), middle + glm::vec2(0, 100), "child turns with its parent");

  // The turn is undone first so that the next checks see the scale alone. Doubling moves the child
  // from 100 to 200 off the middle and makes the 400 x 200 panel reach 400 and 200 either way.
  panel.setLocalRotation(glm::quat(1, 0, 0, 0));
  panel.setLocalScale({2, 2, 1});
  expectNear(centreOf(child), middle + glm::vec2(200, 0), "child scales with its parent");
  auto corners = panel.getComponent<eng::RectTransform>()->worldCorners();
  expectNear(corners[0], middle - glm::vec2(400, 200), "scaled about the pivot");

  panel.setLocalScale({1, 1, 1});
  panel.setLocalPosition({5, -3, 0});  // a shake moves the element without changing its layout
  expectNear(centreOf(panel), middle + glm::vec2(5, -3), "offset by the local position");
  EXPECT_EQ(panel.getComponent<eng::RectTransform>()->anchoredPosition, glm::vec2(0, 0));
}

TEST_F(UiLayoutTest, SetWorldPositionPutsThePivotOnThePoint) {
  setScreen({1024, 768});
  auto& canvas = makeCanvas();
  auto& panel = addRect("Panel", canvas.gameObject(), {-100, 50}, {300, 300});
  auto& info = addRect("Info", panel, {0, 0}, {50, 50});
  auto* rect = info.getComponent<eng::RectTransform>();
  // Anchors away from the centre, a corner pivot, a shifted parent and a scale other than 1 all
  // have to be worked back through to reach the asked point. With the pivot at {0, 1} that point
  // is corner 1, the top-left.
  rect->anchorMin = rect->anchorMax = {0.25f, 0.75f};
  rect->pivot = {0, 1};
  rect->setWorldPosition({700, 120});
  expectNear(rect->worldCorners()[1], {700, 120}, "pivot (top-left) on the point");
}

TEST_F(UiLayoutTest, ConstantPixelSizeIgnoresTheReferenceResolution) {
  setScreen({800, 600});
  auto& canvas = makeCanvas();
  canvas.scaleMode = eng::CanvasScaleMode::ConstantPixelSize;
  // The box becomes 200 x 100 pixels whatever the screen, centred on (400, 300), so it runs from
  // (300, 250) to (500, 350).
  canvas.scaleFactor = 2.0f;
  auto& box = addRect("Box", canvas.gameObject(), {0, 0}, {100, 50});
  auto corners = box.getComponent<eng::RectTransform>()->worldCorners();
  expectNear(corners[0], {300, 250}, "bottom-left");
  expectNear(corners[2], {500, 350}, "top-right");
}

TEST_F(UiLayoutTest, AWorldCanvasIsSeenThroughTheMainCamera) {
  auto& cameraObject = engine_->scene().createObject("Main Camera");
  cameraObject.tag = "MainCamera";
  cameraObject.addComponent<eng::Camera>().fieldOfView = 60.0f;  // looking along +z from the origin
  auto& canvas = makeCanvas("Sign");
  canvas.renderMode = eng::CanvasRenderMode::WorldSpace;
  auto& sign = canvas.gameObject();
  sign.addComponent<eng::RectTransform>().sizeDelta = {200, 100};
  sign.setLocalPosition({0, 0, 10});
  sign.setLocalScale(glm::vec3(0.01f));  // 200 x 100 units: a 2 m by 1 m sign, 10 m ahead
  auto& face = addImage("Face", sign, {0, 0}, {0, 0});
  auto* rect = face.getComponent<eng::RectTransform>();
  // Stretched with a size of zero, the image fills the sign exactly, so its corners are those of
  // the sign.
  rect->anchorMin = {0, 0};
  rect->anchorMax = {1, 1};

  // The field of view is vertical, so half of it bounds the height and the aspect widens the
  // horizontal reach. The sign's half size of 1 by 0.5 m at 10 m comes to about 93.5 by 46.8
  // pixels.
  float tanHalf = std::tan(glm::radians(30.0f)), aspect = 1920.0f / 1080.0f;
  glm::vec2 half{1.0f / (10 * tanHalf * aspect) * 960.0f, 0.5f / (10 * tanHalf) * 540.0f};
  auto corners = rect->worldCorners();
  expectNear(corners[0], glm::vec2(960, 540) - half, "bottom-left");
  expectNear(corners[2], glm::vec2(960, 540) + half, "top-right");
  // Just inside and just outside the right edge, at 0.9 and 1.1 of the half width, to show that
  // hits follow the projected shape.
  EXPECT_EQ(eng::UiEventSystem::raycast(engine_->scene(), {960 + half.x * 0.9f, 540}, screen()), &face);
  EXPECT_EQ(eng::UiEventSystem::raycast(engine_->scene(), {960 + half.x * 1.1f, 540}, screen()), nullptr);

  // Turned 45 degrees, its right edge is nearer to the camera and drawn taller.
  sign.setLocalRotation(eng::eulerDegrees({0, 45, 0}));
  // The right edge is now about 9.3 m away and the left 10.7 m, which makes them roughly 101 and
  // 87 pixels tall.
  corners = rect->worldCorners();
  EXPECT_GT(corners[2].y - corners[3].y, corners[1].y - corners[0].y);

  // Dividing by a negative depth would mirror the sign back onto the middle of the screen, so it
  // must be neither drawn nor hit there. The canvas still gets its draw list, only an empty one.
  sign.setLocalPosition({0, 0, -10});  // behind the camera
  std::vector<eng::UiDrawList> lists;
  eng::UiSystem::buildDrawLists(engine_->scene(), screen(), lists);
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_TRUE(lists[0].quads.empty());
  EXPECT_EQ(eng::UiEventSystem::raycast(engine_->scene(), {960, 540}, screen()), nullptr);
}

}  // namespace
