// Quality levels change what the next frame costs; screenshots and on-demand frames for
// headless runs; fields from content; a missing display fails with a clear message.
#include "RenderFixture.h"

#include "engine/core/ContentError.h"

#include <SDL2/SDL.h>
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include <cstdlib>

namespace rendertest {
namespace {

// Covers what surrounds the drawing: quality levels, output size, light caps, screenshots,
// component fields read from content, and window creation. Most tests build a scene, change one
// setting, draw a frame and read the statistics or pixels, since settings take effect when the
// next frame is drawn. The window tests need no scene; they alter environment variables for their
// own duration and expect construction to throw.
TEST_F(RenderTest, QualityLevelTakesEffectAtTheNextFrame) {
  addCamera({0, 1, -6}, {0, 1, 0});
  addShape("Box", "Box", {0, 1, 0}, glm::vec3(1.5f), {1, 0, 0, 1});
  addLight(eng::LightType::Directional, {0, 5, 0}, {0.3f, -1.0f, 0.6f}, glm::vec4(1), 1.0f);
  struct Expected {
    int level;
    glm::ivec2 sceneSize;
    int samples;
  };
  // The order 0, 2, 1 makes the level go up and then down, so targets have to be rebuilt in both
  // directions. Low draws the scene at three quarters of the size, 120 by 90, without
  // multisampling.
  for (Expected e : {Expected{0, {120, 90}, 0}, Expected{2, {160, 120}, 4}, Expected{1, {160, 120}, 2}}) {
    ASSERT_TRUE(eng::QualitySettings::setLevel(e.level));
    frame();
    EXPECT_EQ(renderer_->stats().sceneSize, e.sceneSize) << "level " << e.level;
    EXPECT_EQ(renderer_->stats().msaaSamples, e.samples) << "level " << e.level;
    EXPECT_PRED1(isRed, centre()) << "level " << e.level;
  }
  EXPECT_FALSE(eng::QualitySettings::setLevel(3));
  EXPECT_FALSE(eng::QualitySettings::setLevel(-1));
  // Refused levels must leave the current one alone, and 1 is the last that the loop set.
  EXPECT_EQ(eng::QualitySettings::level(), 1);
}

TEST_F(RenderTest, ResizedOutputGetsNewTargetsAndAspect) {
  addCamera({0, 1, -6}, {0, 1, 0});
  addShape("Box", "Box", {0, 1, 0}, glm::vec3(1.5f), {1, 0, 0, 1});
  addLight(eng::LightType::Directional, {0, 5, 0}, {0.3f, -1.0f, 0.6f}, glm::vec4(1), 1.0f);
  frame();
  // The box is 1.5 wide, so its right front edge is at x 0.75, z -0.75; this point sits just
  // inside it. It is projected before the resize to have the old picture's position to compare
  // with.
  glm::ivec2 narrow = screenPoint({0.74f, 1, -0.75f});
  renderer_->setOutputSize(glm::ivec2(320, 100));
  frame();
  glm::ivec2 size;
  renderer_->readPixels(size);
  EXPECT_EQ(size, glm::ivec2(320, 100));
  EXPECT_EQ(renderer_->stats().sceneSize, glm::ivec2(320, 100));
  EXPECT_PRED1(isRed, pixel(160, 50));
  // The vertical field of view stays; a wider picture shows more to the sides, so the box's
  // edge lands nearer the centre in proportion.
  glm::ivec2 wide = screenPoint({0.74f, 1, -0.75f});
  // Offsets from the middle are taken as a share of each picture's width, because raw pixel
  // distances from two widths would not compare.
  EXPECT_LT(float(wide.x - 160) / 320.0f, float(narrow.x - kWidth / 2) / float(kWidth));
  EXPECT_PRED1(isRed, pixel(wide.x - 2, 50));
  EXPECT_FALSE(isRed(pixel(wide.x + 4, 50)));
}

TEST_F(RenderTest, LightCountIsCappedByTheQualityLevel) {
  addCamera({0, 5, -10}, {0, 0, 0});
  // Twenty lights are more than either tested level allows, so the count reported is the cap and
  // not the number in the scene.
  for (int i = 0; i < 20; ++i) addLight(eng::LightType::Point, {float(i) - 10, 1, 0}, {0, 0, 1}, glm::vec4(1), 1);
  eng::QualitySettings::setLevel(0);
  frame();
  EXPECT_EQ(renderer_->stats().lights, eng::QualitySettings::preset(0).maxLights);
  eng::QualitySettings::setLevel(2);
  frame();
  EXPECT_EQ(renderer_->stats().lights, 16);
}

TEST_F(RenderTest, ScreenshotIsThePngOfTheLastFrame) {
  addCamera({0, 1, -6}, {0, 1, 0}, true, eng::AntiAliasing::FXAA);
  addShape("Box", "Box", {0, 1, 0}, glm::vec3(1.5f), {1, 0, 0, 1});
  addLight(eng::LightType::Directional, {0, 5, 0}, {0.3f, -1.0f, 0.6f}, glm::vec4(1), 1.0f);
  std::string path = (root_ / "shots" / "frame.png").string();
  EXPECT_FALSE(renderer_->saveScreenshot(path)) << "no frame drawn yet";
  ASSERT_TRUE(renderer_->renderScreenshot(path));
  // The file must be complete before it is opened below; without the wait the load could find it
  // missing or half written.
  renderer_->waitForScreenshots();
  int width = 0, height = 0, channels = 0;
  stbi_uc* image = stbi_load(path.c_str(), &width, &height, &channels, 4);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(width, kWidth);
  EXPECT_EQ(height, kHeight);
  // Rows are stored one after another with four bytes to a pixel, as the load asked for, so the
  // offset is (row * width + column) * 4.
  const stbi_uc* middle = image + (std::size_t(kHeight / 2) * kWidth + kWidth / 2) * 4;
  EXPECT_PRED1(isRed, glm::ivec4(middle[0], middle[1], middle[2], middle[3]));
  // The file must match the frame read back from the renderer exactly, not merely look red.
  EXPECT_EQ(glm::ivec4(middle[0], middle[1], middle[2], middle[3]), centre());
  stbi_image_free(image);

  // A file standing where the folder should be: refused, not a crash.
  EXPECT_FALSE(renderer_->saveScreenshot((root_ / "shots" / "frame.png" / "inside-a-file.png").string()));
}

TEST_F(RenderTest, OnDemandRendererDrawsOnlyFramesWithAScreenshot) {
  addCamera({0, 1, -6}, {0, 1, 0});
  addShape("Box", "Box", {0, 1, 0}, glm::vec3(1.5f), {1, 0, 0, 1});
  renderer_->setDrawEveryFrame(false);
  frame();
  frame();
  // Two frames have passed without a request, so the counter shows that nothing was drawn, not
  // merely that nothing was saved.
  EXPECT_EQ(renderer_->stats().frames, 0u);
  std::string path = (root_ / "wanted.png").string();
  renderer_->requestScreenshot(path);
  frame();
  EXPECT_EQ(renderer_->stats().frames, 1u);
  // Checked without waiting: in this mode the file is expected to exist by the time frame()
  // returns.
  EXPECT_TRUE(std::filesystem::exists(path));
  frame();
  // The request was used up by the frame that served it, so drawing stops again.
  EXPECT_EQ(renderer_->stats().frames, 1u);
}

TEST_F(RenderTest, ComponentsReadTheirFieldsFromContent) {
  writeFile("templates/lamp.json", R"({"object": {"name": "Lamp", "components": [
      {"type": "Light", "lightType": "Spot", "color": [1, 0.5, 0], "intensity": 3, "range": 12, "spotAngle": 40},
      {"type": "Camera", "farClip": 250, "antiAliasing": "SMAA", "postProcessing": false, "clearMode": "Color"},
      {"type": "RenderSettings", "ambientColor": [0.1, 0.1, 0.2], "fog": true}]}})");
  auto lamp = engine_->assets().load<eng::Template>("templates/lamp.json");
  auto& object = engine_->instantiate(*lamp, {}, glm::quat(1, 0, 0, 0));
  auto* light = object.getComponent<eng::Light>();
  ASSERT_NE(light, nullptr);
  EXPECT_EQ(light->lightType, eng::LightType::Spot);
  // The content gives three colour components; the fourth is filled in as 1.
  EXPECT_EQ(light->color, glm::vec4(1, 0.5f, 0, 1));
  EXPECT_FLOAT_EQ(light->spotAngle, 40);
  auto* camera = object.getComponent<eng::Camera>();
  ASSERT_NE(camera, nullptr);
  EXPECT_FLOAT_EQ(camera->farClip, 250);
  EXPECT_EQ(camera->antiAliasing, eng::AntiAliasing::SMAA);
  EXPECT_EQ(camera->clearMode, eng::ClearMode::Color);
  EXPECT_TRUE(object.getComponent<eng::RenderSettings>()->fog);

  writeFile("templates/bad.json", R"({"object": {"name": "Bad", "components": [
      {"type": "Camera", "antiAliasing": "Blurry"}]}})");
  auto bad = engine_->assets().load<eng::Template>("templates/bad.json");
  try {
    engine_->instantiate(*bad, {}, glm::quat(1, 0, 0, 0));
    FAIL() << "an unknown anti-aliasing mode was accepted";
  } catch (const eng::ContentError& e) {
    EXPECT_EQ(e.file(), "templates/bad.json");
    // The pointer must name the field and the problem must quote the rejected value, so an author
    // can find the misspelling.
    EXPECT_NE(e.pointer().find("antiAliasing"), std::string::npos) << e.pointer();
    EXPECT_NE(e.problem().find("Blurry"), std::string::npos) << e.problem();
  }
}

// Sets an environment variable (or removes it, for null) for the life of the object.
class ScopedEnvironment {
 public:
  // Copies the old value before changing anything, because the text getenv returns may not survive
  // a later setenv or unsetenv.
  ScopedEnvironment(const char* name, const char* value) : name_(name) {
    const char* previous = std::getenv(name);
    hadValue_ = previous != nullptr;
    if (previous) previous_ = previous;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnvironment() {
    // A variable that was unset and one set to an empty string are different states, so the flag
    // and not the saved text decides whether to restore or remove.
    if (hadValue_)
      ::setenv(name_.c_str(), previous_.c_str(), 1);
    else
      ::unsetenv(name_.c_str());
  }

 private:
  // Owned copies, since the destructor needs the name after the caller's pointer may have gone.
  std::string name_, previous_;
  bool hadValue_ = false;
};

// Opens a window with default options and requires it to throw a WindowError whose text contains
// each of the given fragments. An empty list would still check that it throws.
void expectWindowError(const std::vector<std::string>& mentions) {
  eng::Window::Options options;
  try {
    eng::Window window(options);
    ADD_FAILURE() << "a window opened";
  } catch (const eng::WindowError& e) {
    std::string message = e.what();
    for (const auto& mention : mentions) EXPECT_NE(message.find(mention), std::string::npos) << message;
  }
}

TEST(WindowTest, NoUsableVideoDriverFailsWithTheReason) {
  // Must exist before the window is constructed, and restores the old driver setting when the test
  // ends.
  ScopedEnvironment driver("SDL_VIDEODRIVER", "no-such-driver");
  expectWindowError({"no-such-driver", "SDL_VIDEODRIVER=offscreen"});
}

TEST(WindowTest, WindowWithoutADisplayIsRefusedNotSilentlyHidden) {
  // With a display present a window could really open, and the refusal could not be tested.
  if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "a display is available here";
  // Null removes the variable, so a driver chosen for the whole test run, such as offscreen, does
  // not hide the missing display.
  ScopedEnvironment driver("SDL_VIDEODRIVER", nullptr);
  expectWindowError({"no display", "headless"});
}

}  // namespace
}  // namespace rendertest
