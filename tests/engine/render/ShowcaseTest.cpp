// A daylight car park built from primitives: the picture kept under render-tests/ is the one
// to look at when judging whether cars and props read as what they are.
#include "RenderFixture.h"
#include "SceneBuilder.h"

namespace rendertest {
namespace {

// Both tests share this car park and the same camera position, so the day and night pictures can
// be compared directly.
class ShowcaseTest : public RenderTest {
 protected:
  void buildCarPark(SceneBuilder& build) {
    build.part(nullptr, "Tarmac", "Plane", {0, 0, 0}, {80, 1, 80}, SceneBuilder::paint({0.32f, 0.32f, 0.34f, 1}, 0.2f, 0));
    // Seven lines stand 3 apart from x = -10.5 to 7.5. The cars at x = -3 and x = 3 are therefore
    // centred in their bays, for example between -4.5 and -1.5. Each line rises 0.02 above the
    // tarmac so that the two surfaces do not coincide.
    for (int i = -3; i <= 3; ++i)
      build.part(nullptr, "Bay Line", "Box", {float(i) * 3.0f - 1.5f, 0.01f, 4}, {0.12f, 0.02f, 5},
                 SceneBuilder::paint({0.9f, 0.9f, 0.85f, 1}, 0.1f, 0));
    // Cones run from x = -7 to x = -1. The stripe is 0.01 wider than the cone, otherwise it would
    // be hidden inside.
    for (int i = 0; i < 6; ++i) {
      glm::vec3 at(-7.0f + float(i) * 1.2f, 0, -3.5f);
      build.part(nullptr, "Cone", "Cylinder", at + glm::vec3(0, 0.35f, 0), {0.3f, 0.7f, 0.3f},
                 SceneBuilder::paint({1, 0.4f, 0.05f, 1}, 0.3f, 0));
      build.part(nullptr, "Cone Stripe", "Cylinder", at + glm::vec3(0, 0.45f, 0), {0.31f, 0.12f, 0.31f},
                 SceneBuilder::paint({0.95f, 0.95f, 0.95f, 1}, 0.3f, 0));
      build.part(nullptr, "Cone Base", "Box", at + glm::vec3(0, 0.03f, 0), {0.45f, 0.06f, 0.45f},
                 SceneBuilder::paint({0.1f, 0.1f, 0.1f, 1}, 0.2f, 0));
    }
    // Even barriers are red and odd ones white. They are 2 long and 2.1 apart, which leaves a gap
    // of 0.1.
    for (int i = 0; i < 4; ++i)
      build.part(nullptr, "Barrier", "Box", {6.0f + float(i) * 2.1f, 0.45f, -3.5f}, {2, 0.9f, 0.5f},
                 SceneBuilder::paint(i % 2 ? glm::vec4(0.9f, 0.9f, 0.9f, 1) : glm::vec4(0.85f, 0.1f, 0.1f, 1), 0.3f, 0));
    build.part(nullptr, "Building", "Box", {0, 6, 22}, {40, 12, 8}, SceneBuilder::paint({0.75f, 0.7f, 0.62f, 1}, 0.1f, 0));
    // The building's front face is at z = 22 - 4 = 18, and the windows reach out to 17.9 in front
    // of it.
    for (int i = 0; i < 8; ++i)
      build.part(nullptr, "Window", "Box", {-17.5f + float(i) * 5, 7, 17.95f}, {3, 2.2f, 0.1f},
                 SceneBuilder::paint({0.2f, 0.3f, 0.4f, 1}, 0.9f, 0.2f));
  }
};

TEST_F(ShowcaseTest, DaylightCarParkWithShadows) {
  renderer_->setOutputSize(glm::ivec2(960, 540));
  SceneBuilder build(*engine_);
  setAmbient({0.45f, 0.5f, 0.6f, 1});
  // The light travels towards +Z, away from the camera, so the sides facing the camera are lit.
  auto& sun = addLight(eng::LightType::Directional, {0, 10, 0}, {-0.5f, -1.0f, 0.7f}, {1, 0.96f, 0.88f, 1}, 1.3f);
  sun.castShadows = true;
  addCamera({-9, 4.5f, -11}, {0, 0.8f, 1}, true, eng::AntiAliasing::SMAA);
  buildCarPark(build);
  build.car({-3, 0, 3}, 20, {0.1f, 0.35f, 0.85f, 1});
  build.car({3, 0, 4}, -10, {0.95f, 0.75f, 0.1f, 1});
  frame();
  EXPECT_TRUE(renderer_->stats().shadows);
  // The blue car's bonnet shows blue, the yellow car's yellow.
  glm::ivec4 blue = pixelAt(glm::vec3(-3, 0, 3) + glm::vec3(0.2f, 0.8f, -1.5f));
  // The sampled offset is in world axes, not the car's. Its height of 0.8 is the top of the body
  // (0.55 + 0.25), and after the 20 degree turn it lies at about z = -1.34 in car space, clear of
  // the cabin that ends at -1.25.
  EXPECT_GT(blue.b, blue.r + 40);
  glm::ivec4 yellow = pixelAt(glm::vec3(3, 0, 4) + glm::vec3(0, 0.8f, -1.5f));
  EXPECT_GT(yellow.r, yellow.b + 60);
  EXPECT_GT(yellow.g, yellow.b + 40);
}

TEST_F(ShowcaseTest, NightCarParkUnderLamps) {
  renderer_->setOutputSize(glm::ivec2(960, 540));
  SceneBuilder build(*engine_);
  setAmbient({0.04f, 0.05f, 0.09f, 1});
  auto& camera = addCamera({-9, 4.5f, -11}, {0, 0.8f, 1}, true, eng::AntiAliasing::FXAA);
  camera.clearColor = {0.01f, 0.015f, 0.04f, 1};
  camera.horizonColor = {0.06f, 0.07f, 0.14f, 1};
  camera.groundColor = {0.02f, 0.02f, 0.03f, 1};
  buildCarPark(build);
  build.car({-3, 0, 3}, 20, {0.1f, 0.35f, 0.85f, 1});
  build.car({3, 0, 4}, -10, {0.95f, 0.75f, 0.1f, 1});
  build.streetLamp({-8, 0, 8});
  build.streetLamp({8, 0, 0});
  frame();
  // The lamp lights the tarmac below it; far from every light the tarmac stays dark.
  float underLamp = brightness(pixelAt({9, 0, 0}));
  // The nearest street lamp's light is at (-7, 4.3, 8), about 14.5 away and so beyond its range of
  // 14.
  float farAway = brightness(pixelAt({-14, 0, -4}));
  EXPECT_GT(underLamp, farAway + 30);
}

}  // namespace
}  // namespace rendertest
