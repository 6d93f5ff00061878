// Lighting read by pixels: a night street lit only by its lamps and a car's own lights, and
// the sun's shadow in daylight.
#include "RenderFixture.h"
#include "SceneBuilder.h"

namespace rendertest {
namespace {


class NightTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    SceneBuilder build(*engine_);
    setAmbient({0.05f, 0.06f, 0.1f, 1});
    renderer_->setOutputSize(glm::ivec2(480, 270));
    auto& camera = addCamera({-7.5f, 3.0f, 1.0f}, {1, 0.3f, 5}, true, eng::AntiAliasing::FXAA);
    camera.clearColor = {0.01f, 0.015f, 0.04f, 1};
    camera.horizonColor = {0.06f, 0.07f, 0.14f, 1};
    camera.groundColor = {0.02f, 0.02f, 0.03f, 1};
    build.part(nullptr, "Road", "Plane", {0, 0, 0}, {60, 1, 60}, SceneBuilder::paint({0.35f, 0.35f, 0.37f, 1}, 0.35f, 0));
    car_ = build.car({0, 0, 0}, 0, {0.85f, 0.1f, 0.1f, 1});
    build.streetLamp({4, 0, -6});
  }
  CarParts car_;
};

TEST_F(NightTest, HeadlightsNeonAndSirenLightTheStreet) {
  // Road in the beams (ahead of the car) against road well to the side of them.
  const glm::vec3 inBeam(0, 0, 7), besideBeam(-5, 0, 3);
  car_.leftHeadlight->setEnabled(false);
  car_.rightHeadlight->setEnabled(false);
  frame();
  float off = brightness(pixelAt(inBeam));
  car_.leftHeadlight->setEnabled(true);
  car_.rightHeadlight->setEnabled(true);
  frame();
  float on = brightness(pixelAt(inBeam));
  EXPECT_GT(on, off + 40) << "headlights do not light the road ahead";
  EXPECT_GT(on, brightness(pixelAt(besideBeam)) + 40) << "the beams are not aimed ahead";
}

TEST_F(NightTest, NeonTintsTheGroundUnderTheCar) {
  const glm::vec3 besideSill(-1.3f, 0, 0);
  car_.sirenRed->setEnabled(false);
  car_.sirenBlue->setEnabled(false);
  car_.neon->setEnabled(false);
  frame();
  glm::ivec4 plain = pixelAt(besideSill);
  car_.neon->setEnabled(true);
  frame();
  glm::ivec4 glowing = pixelAt(besideSill);
  EXPECT_GT(glowing.g, plain.g + 20) << "the under-glow does not light the road";
  EXPECT_GT(glowing.g, glowing.r + 20) << "the under-glow should tint the road its colour";
}

// The view fill shows a flank the camera looks at, away from the lamp and out of every beam,
// while the road beyond it, seen at a glancing angle and further off, gains far less.
TEST_F(NightTest, TheViewFillShowsWhatFacesTheCameraAndLeavesTheRoadDark) {
  for (eng::Light* light : {car_.leftHeadlight, car_.rightHeadlight, car_.neon, car_.sirenRed, car_.sirenBlue})
    light->setEnabled(false);
  // A grey board beside the car, square to the camera, as a car's flank seen in the chase view.
  addShape("Board", "Box", {-3.0f, 0.8f, 3.0f}, {0.1f, 1.2f, 1.6f}, {0.5f, 0.5f, 0.5f, 1});
  const glm::vec3 flank(-3.06f, 0.8f, 3.0f), road(-4.0f, 0, 9.0f);
  frame();
  const float flankBefore = brightness(pixelAt(flank)), roadBefore = brightness(pixelAt(road));
  auto& settings = *engine_->scene().find("Render Settings")->getComponent<eng::RenderSettings>();
  settings.viewFillColor = {0.6f, 0.65f, 0.78f, 1};
  settings.viewFillRange = 12;
  frame();
  const float flankGain = brightness(pixelAt(flank)) - flankBefore, roadGain = brightness(pixelAt(road)) - roadBefore;
  EXPECT_GT(flankGain, 30) << "the flank stays dark";
  EXPECT_LT(roadGain, flankGain / 3) << "the road is lit as much as the car";
}

TEST_F(NightTest, SirenFlashesAlternateColours) {
  // A siren script flashes by switching its lights; each state must show on the roof.
  const glm::vec3 roofAhead(-0.4f, 1.31f, 0.5f);
  car_.sirenBlue->setEnabled(false);
  frame();
  glm::ivec4 redPhase = pixelAt(roofAhead);
  car_.sirenBlue->setEnabled(true);
  car_.sirenRed->setEnabled(false);
  frame();
  glm::ivec4 bluePhase = pixelAt(roofAhead);
  EXPECT_GT(redPhase.r - redPhase.b, bluePhase.r - bluePhase.b + 15);
  car_.sirenRed->setEnabled(true);
  frame();  // the picture kept for looking at shows both
}

TEST_F(RenderTest, SunCastsShadowsAtLevelsThatHaveThem) {
  addCamera({0, 6, -8}, {0, 0, 0});
  setAmbient({0.3f, 0.3f, 0.35f, 1});
  auto& sun = addLight(eng::LightType::Directional, {0, 10, 0}, {0.0f, -1, -0.5f}, glm::vec4(1), 1.2f);
  sun.castShadows = true;
  addShape("Ground", "Plane", {0, 0, 0}, {30, 1, 30}, {0.7f, 0.7f, 0.7f, 1});
  addShape("Roof", "Box", {0, 2, 0}, {2, 0.2f, 2}, {0.2f, 0.4f, 0.9f, 1});
  // The camera looks down steeply enough to see the ground just in front of the roof, which
  // the roof's shadow covers (the sun stands almost overhead, a little behind).
  const glm::vec3 shadowed(0, 0, -1.0f), sunlit(-4, 0, -1.0f);

  eng::QualitySettings::setLevel(2);
  frame();
  EXPECT_TRUE(renderer_->stats().shadows);
  float inShadow = brightness(pixelAt(shadowed));
  float inSun = brightness(pixelAt(sunlit));
  EXPECT_LT(inShadow, inSun - 40);

  eng::QualitySettings::setLevel(0);
  frame();
  EXPECT_FALSE(renderer_->stats().shadows);
  EXPECT_NEAR(brightness(pixelAt(shadowed)), brightness(pixelAt(sunlit)), 12);
}

}  // namespace
}  // namespace rendertest
