// A second of drawn frames (60, as a windowed game draws them) with one screenshot in it,
// against the same second without: the screenshot must cost the frame loop at most twice as
// much, so encoding the PNG may not happen on the main thread. Runs on an offscreen window.
#include "BenchRatio.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

#include <epoxy/gl.h>
#include <glm/gtc/quaternion.hpp>

#include <filesystem>
#include <memory>
#include <string>

namespace {

const glm::ivec2 kFrameSize{1280, 720};
constexpr int kFramesPerSecond = 60;

class ScreenshotRig {
 public:
  ScreenshotRig() {
    eng::log::setEchoToStderr(false);
    eng::resetRunState();  // each run starts as the first
    engine_ = std::make_unique<eng::Engine>(eng::Engine::Options{std::filesystem::temp_directory_path(), true, 1});
    eng::Window::Options options;
    options.size = kFrameSize;
    options.offscreen = true;
    options.vsync = false;
    window_ = std::make_unique<eng::Window>(options);
    renderer_ = std::make_unique<eng::Renderer>(*window_);
    renderer_->setOutputSize(kFrameSize);
    addScene();
  }
  ~ScreenshotRig() { renderer_->waitForScreenshots(); }

  void frame() {
    renderer_->render();
    glFinish();
  }
  eng::Renderer& renderer() { return *renderer_; }
  std::string shotPath() const { return (std::filesystem::temp_directory_path() / "drift-bench-shot.png").string(); }

 private:
  // A lit yard of coloured boxes: a frame with real colour variety, so that PNG encoding has
  // work to do.
  void addScene() {
    auto& camera = engine_->scene().createObject("Main Camera");
    camera.tag = "MainCamera";
    camera.setLocalPosition({0, 10, -24});
    camera.setLocalRotation(glm::quatLookAtLH(glm::normalize(glm::vec3(0, -8, 40)), glm::vec3(0, 1, 0)));
    camera.addComponent<eng::Camera>();
    auto& sun = engine_->scene().createObject("Sun");
    sun.setLocalRotation(glm::quatLookAtLH(glm::normalize(glm::vec3(0.4f, -1.0f, 0.5f)), glm::vec3(0, 1, 0)));
    auto& light = sun.addComponent<eng::Light>();
    light.lightType = eng::LightType::Directional;
    light.castShadows = true;
    for (int i = 0; i < 200; ++i) {
      auto& box = engine_->scene().createObject("Box");
      box.setLocalPosition({float(i % 20) * 3.0f - 30.0f, 0.5f, float(i / 20) * 3.0f});
      box.setLocalScale(glm::vec3(1.0f + float(i % 3) * 0.5f));
      auto& renderer = box.addComponent<eng::MeshRenderer>();
      renderer.mesh = engine_->assets().load<eng::Mesh>(i % 2 ? "Box" : "Sphere");
      renderer.materials[0].color = {0.2f + 0.1f * float(i % 8), 0.3f + 0.08f * float(i % 6), 0.5f + 0.05f * float(i % 9), 1};
    }
  }

  std::unique_ptr<eng::Engine> engine_;
  std::unique_ptr<eng::Window> window_;
  std::unique_ptr<eng::Renderer> renderer_;
};

void BM_SecondOfFrames(benchmark::State& state) {
  const bool withScreenshot = state.range(0) != 0;
  ScreenshotRig rig;
  for (auto _ : state) {
    for (int i = 0; i < kFramesPerSecond; ++i) rig.frame();
    if (withScreenshot) rig.renderer().saveScreenshot(rig.shotPath());
  }
}
// Drawing on the CPU (llvmpipe) makes each second long: two of each are enough.
BENCHMARK(BM_SecondOfFrames)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// What the main thread used to pay for one screenshot: encoding the frame's PNG.
void BM_EncodeFramePng(benchmark::State& state) {
  std::vector<std::uint8_t> rgba(std::size_t(kFrameSize.x) * kFrameSize.y * 4);
  for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = std::uint8_t((i * 7919u) >> 8);
  for (auto _ : state) benchmark::DoNotOptimize(eng::PngWriter::encode(kFrameSize.x, kFrameSize.y, rgba));
}
BENCHMARK(BM_EncodeFramePng)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchratio::CollectingReporter reporter;
  try {
    benchmark::RunSpecifiedBenchmarks(&reporter);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "screenshot benchmark cannot run: %s\n", e.what());
    return 1;
  }
  auto time = [&](const std::string& name) { return reporter.perIteration[name]; };
  double none = time("BM_SecondOfFrames/0/iterations:2/real_time"), one = time("BM_SecondOfFrames/1/iterations:2/real_time");
  std::printf("\n60 frames %.1f ms; with a screenshot %.1f ms; encoding one frame's PNG %.1f ms (off the main thread)\n",
              none, one, time("BM_EncodeFramePng/real_time"));
  benchratio::report({{"screenshot: a second of frames with one screenshot / without", one / none, true, 2.0}});
  return 0;
}
