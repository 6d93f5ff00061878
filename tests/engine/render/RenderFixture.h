/*
 * Drives whole frames through an engine, an offscreen window and a renderer, and hands the drawn
 * pixels to tests as numbers. SetUp creates the window before the renderer, which is built on it,
 * and then adds the renderer to the engine as a system; TearDown undoes this in reverse. A test
 * fills the engine's scene through the add helpers, calls frame(), and then reads colours with
 * pixel(), centre() or pixelAt(). A change to the scene needs another frame() before it can show
 * in the pixels.
 */
#pragma once
// An engine with an offscreen window and a renderer, plus helpers to build small scenes out
// of primitives and read the drawn pixels back. Each test's last frame is kept as a PNG under
// the build folder (render-tests/) so that a failure can be looked at.
#include "TestFiles.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RegisterRenderComponents.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace rendertest {

// Gives the turn that points local +z along the direction, which must not be zero because it is
// normalised. Straight up or down would be parallel to the usual up vector and leave no sideways
// axis, so beyond 0.99 in y the z axis serves as up. From {0, 1, -6} to {0, 1, 0} the direction is
// +z and the result is no turn at all.
inline glm::quat lookRotation(glm::vec3 direction) {
  direction = glm::normalize(direction);
  glm::vec3 up = std::abs(direction.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  return glm::quatLookAtLH(direction, up);
}

class RenderTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 160, kHeight = 120;

  void SetUp() override {
    testName_ = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // A parameterised test's name holds a slash, as in RedBoxStandsAtTheCentreUnderTheSky/Plain,
    // which would send its picture into a subfolder.
    for (char& c : testName_)
      if (c == '/') c = '_';
    root_ = testfiles::freshTestFolder("render");
    eng::log::setEchoToStderr(false);
    eng::resetRunState();
    engine_ = std::make_unique<eng::Engine>(eng::Engine::Options{root_, true, 1});
    eng::registerRenderComponents(engine_->registry());
    eng::Window::Options options;
    options.size = {kWidth, kHeight};
    options.offscreen = true;
    window_ = std::make_unique<eng::Window>(options);
    renderer_ = std::make_unique<eng::Renderer>(*window_);
    engine_->addSystem(*renderer_);
  }

  void TearDown() override {
    // GoogleTest calls TearDown even after SetUp has failed half-way, so these pointers can still
    // be null. The picture has to be saved while the renderer is alive.
    if (renderer_ && renderer_->stats().frames > 0) {
      auto folder = std::filesystem::path(DRIFT_BINARY_DIR) / "render-tests";
      renderer_->saveScreenshot((folder / (testName_ + ".png")).string());
    }
    // The engine was given a reference to a renderer that the fixture owns, so it must let go
    // before the renderer is freed.
    if (engine_ && renderer_) engine_->removeSystem(*renderer_);
    renderer_.reset();
    window_.reset();
    engine_.reset();
    std::filesystem::remove_all(root_);
    eng::resetRunState();
    eng::log::setEchoToStderr(true);
  }

  void writeFile(const std::string& relative, const std::string& text) {
    testfiles::writeText(root_, relative, text);
  }

  eng::Camera& addCamera(glm::vec3 position, glm::vec3 target, bool post = false,
                         eng::AntiAliasing aa = eng::AntiAliasing::None) {
    auto& object = engine_->scene().createObject("Main Camera");
    object.tag = "MainCamera";
    object.setLocalPosition(position);
    object.setLocalRotation(lookRotation(target - position));
    auto& camera = object.addComponent<eng::Camera>();
    camera.postProcessing = post;
    camera.antiAliasing = aa;
    return camera;
  }

  eng::MeshRenderer& addShape(const std::string& name, const std::string& shape, glm::vec3 position, glm::vec3 scale,
                              glm::vec4 color) {
    auto& object = engine_->scene().createObject(name);
    object.setLocalPosition(position);
    object.setLocalScale(scale);
    auto& renderer = object.addComponent<eng::MeshRenderer>();
    renderer.mesh = engine_->assets().load<eng::Mesh>(shape);
    // Relies on a new MeshRenderer already having one material in its list.
    renderer.materials[0].color = color;
    return renderer;
  }

  eng::Light& addLight(eng::LightType type, glm::vec3 position, glm::vec3 direction, glm::vec4 color, float intensity) {
    auto& object = engine_->scene().createObject("Light");
    object.setLocalPosition(position);
    object.setLocalRotation(lookRotation(direction));
    auto& light = object.addComponent<eng::Light>();
    light.lightType = type;
    light.color = color;
    light.intensity = intensity;
    return light;
  }

  eng::RenderSettings& setAmbient(glm::vec4 ambient) {
    auto& settings = engine_->scene().createObject("Render Settings").addComponent<eng::RenderSettings>();
    settings.ambientColor = ambient;
    return settings;
  }

  void frame() { engine_->runFrame(1.0f / 60.0f); }

  // Pixels with the origin at the top left, as in the PNG.
  glm::ivec4 pixel(int x, int y) {
    glm::ivec2 size;
    auto pixels = renderer_->readPixels(size);
    // No real byte is -1, so a read outside the picture cannot be mistaken for black or for red.
    if (pixels.empty() || x < 0 || y < 0 || x >= size.x || y >= size.y) return glm::ivec4(-1);
    // Rows follow one another with four bytes to a pixel: at 160 wide, pixel (10, 5) starts at
    // byte (5 * 160 + 10) * 4 = 3240.
    const std::uint8_t* p = &pixels[(std::size_t(y) * std::size_t(size.x) + std::size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
  glm::ivec4 centre() { return pixel(kWidth / 2, kHeight / 2); }

  // Where a world point lands in the picture of the main camera.
  glm::ivec2 screenPoint(glm::vec3 world) {
    // A point behind the camera marks the test as failed but still returns a position, since
    // GoogleTest's fatal checks cannot be used in a function that returns a value.
    glm::vec3 p = eng::Camera::main()->worldToScreenPoint(world, glm::vec2(renderer_->outputSize()));
    EXPECT_GT(p.z, 0.0f) << "the point is behind the camera";
    return glm::ivec2(int(p.x), int(p.y));
  }
  glm::ivec4 pixelAt(glm::vec3 world) {
    glm::ivec2 p = screenPoint(world);
    return pixel(p.x, p.y);
  }

  std::string testName_;
  std::filesystem::path root_;
  std::unique_ptr<eng::Engine> engine_;
  std::unique_ptr<eng::Window> window_;
  std::unique_ptr<eng::Renderer> renderer_;
};

// Shading may darken the red, so it only has to pass 120: (180, 40, 30) counts as red, (200, 90,
// 40) does not.
inline bool isRed(glm::ivec4 p) { return p.r > 120 && p.g < 60 && p.b < 60; }
inline float brightness(glm::ivec4 p) { return float(p.r + p.g + p.b) / 3.0f; }

}  // namespace rendertest
