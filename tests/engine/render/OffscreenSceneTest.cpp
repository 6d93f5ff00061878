// Whole frames of small scenes drawn offscreen and checked by their pixels.
#include "RenderFixture.h"

namespace rendertest {
namespace {

using eng::AntiAliasing;
using eng::LightType;

struct CameraCase {
  const char* name;
  bool postProcessing;
  AntiAliasing antiAliasing;
};

class RedBoxTest : public RenderTest, public ::testing::WithParamInterface<CameraCase> {};

TEST_P(RedBoxTest, RedBoxStandsAtTheCentreUnderTheSky) {
  addCamera({0, 1, -6}, {0, 1, 0}, GetParam().postProcessing, GetParam().antiAliasing);
  addLight(LightType::Directional, {0, 5, 0}, {0.3f, -1.0f, 0.6f}, glm::vec4(1), 1.0f);
  addShape("Red Box", "Box", {0, 1, 0}, glm::vec3(1.5f), {1, 0, 0, 1});
  frame();

  EXPECT_PRED1(isRed, centre());
  // The box covers about a fifth of the width; well beside it there is only sky, blue above
  // the horizon (the camera looks level, so the top row is sky).
  glm::ivec4 sky = pixel(10, 5);
  EXPECT_FALSE(isRed(sky));
  EXPECT_GT(sky.b, sky.r);
  EXPECT_FALSE(isRed(pixel(kWidth / 2 + 30, kHeight / 2)));
  EXPECT_EQ(centre().a, 255);
}

INSTANTIATE_TEST_SUITE_P(CameraSettings, RedBoxTest,
                         ::testing::Values(CameraCase{"Plain", false, AntiAliasing::None},
                                           CameraCase{"PostProcessed", true, AntiAliasing::None},
                                           CameraCase{"Fxaa", true, AntiAliasing::FXAA},
                                           CameraCase{"Smaa", false, AntiAliasing::SMAA}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderTest, FarClipIsTheDrawDistance) {
  auto& camera = addCamera({0, 1, -5}, {0, 1, 0});
  addLight(LightType::Directional, {0, 5, 0}, {0.3f, -1.0f, 0.6f}, glm::vec4(1), 1.0f);
  // Both boxes fill the same part of the view on their own side: the far one is just bigger.
  addShape("Near", "Box", {-1.5f, 1, 5}, glm::vec3(2), {1, 0, 0, 1});
  addShape("Far", "Box", {15, 1, 95}, glm::vec3(20), {0, 1, 0, 1});
  glm::ivec2 nearPixel(kWidth / 2 - 25, kHeight / 2), farPixel(kWidth / 2 + 25, kHeight / 2);

  camera.farClip = 300;
  frame();
  EXPECT_PRED1(isRed, pixel(nearPixel.x, nearPixel.y));
  glm::ivec4 far = pixel(farPixel.x, farPixel.y);
  EXPECT_GT(far.g, 100);
  EXPECT_LT(far.r, 60);

  camera.farClip = 50;
  frame();
  EXPECT_PRED1(isRed, pixel(nearPixel.x, nearPixel.y));
  far = pixel(farPixel.x, farPixel.y);
  EXPECT_FALSE(far.g > 100 && far.r < 60) << "the far box is still drawn beyond the draw distance";
}

// Near its far clip the world has faded into the background, so the clip never shows as a
// hard edge; well inside the draw distance it keeps its colour.
TEST_F(RenderTest, TheWorldFadesIntoTheBackgroundBeforeTheFarClip) {
  auto& camera = addCamera({0, 1, -5}, {0, 1, 0});
  camera.clearMode = eng::ClearMode::Color;
  camera.clearColor = {0, 0, 1, 1};
  addLight(LightType::Directional, {0, 5, 0}, {0.3f, -1.0f, 0.6f}, glm::vec4(1), 1.0f);
  addShape("Far", "Box", {0, 1, 105}, glm::vec3(20), {0, 1, 0, 1});  // front face 90 ahead of the camera

  camera.farClip = 300;
  frame();
  EXPECT_GT(centre().g, 100);
  EXPECT_LT(centre().b, 60);

  camera.farClip = 93;
  frame();
  EXPECT_LT(centre().g, 40) << "the box just inside the far clip still shows its own colour";
  EXPECT_GT(centre().b, 150);
}

TEST_F(RenderTest, NoCameraDrawsBlackWithoutFailing) {
  addShape("Box", "Box", {0, 0, 0}, glm::vec3(1), {1, 0, 0, 1});
  frame();
  EXPECT_EQ(centre(), glm::ivec4(0, 0, 0, 255));
}

}  // namespace
}  // namespace rendertest

namespace rendertest {
namespace {

// A copy scaled by -1 on one axis (the wheels on a car's right) turns its triangles' winding
// round; it must still show its outside, not be culled to its inside.
TEST_F(RenderTest, AMirroredCopyIsDrawnFromTheOutside) {
  using eng::LightType;
  addCamera({0, 1, -6}, {0, 1, 0});
  addLight(LightType::Directional, {0, 5, 0}, {0.3f, -1.0f, 0.6f}, glm::vec4(1), 1.0f);
  auto& box = addShape("Mirrored Box", "Box", {0, 1, 0}, glm::vec3(1.5f), {1, 0, 0, 1});
  const glm::vec3 scale = box.gameObject().localScale();
  box.gameObject().setLocalScale({-1.5f, scale.y, scale.z});
  frame();
  EXPECT_PRED1(isRed, centre());
}

}  // namespace
}  // namespace rendertest
