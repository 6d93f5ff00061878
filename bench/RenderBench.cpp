// Drawing a street of 500 meshes lit by one sun against the floor of an empty frame: clearing
// the window and presenting it. Also counts the draw calls per frame, which batching keeps
// to a handful for static scenery whatever its colours. Runs on an offscreen window unless
// a display is available (DISPLAY set and SDL_VIDEODRIVER not "offscreen").
#include "BenchRatio.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

#include <epoxy/gl.h>
#include <glm/gtc/quaternion.hpp>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int kMeshes = 500;
const glm::ivec2 kFrameSize{1280, 720};

bool displayAvailable() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  return std::getenv("DISPLAY") && !(driver && std::strcmp(driver, "offscreen") == 0);
}

class RenderRig {
 public:
  RenderRig() {
    eng::log::setEchoToStderr(false);
    eng::resetRunState();  // each run starts as the first: the quality level a case set is gone
    engine_ = std::make_unique<eng::Engine>(eng::Engine::Options{std::filesystem::temp_directory_path(), true, 1});
    eng::Window::Options options;
    options.size = kFrameSize;
    options.offscreen = !displayAvailable();
    options.vsync = false;  // a frame's cost, not the display's refresh
    window_ = std::make_unique<eng::Window>(options);
    renderer_ = std::make_unique<eng::Renderer>(*window_);
    renderer_->setOutputSize(kFrameSize);
  }

  void addCamera() {
    auto& object = engine_->scene().createObject("Main Camera");
    object.tag = "MainCamera";
    object.setLocalPosition({0, 14, -30});
    object.setLocalRotation(glm::quatLookAtLH(glm::normalize(glm::vec3(0, -10, 45)), glm::vec3(0, 1, 0)));
    object.addComponent<eng::Camera>();
  }

  // A town block: a ground plane, buildings, crates, lamp posts and bollards in rows.
  void addStreet() {
    auto& sun = engine_->scene().createObject("Sun");
    sun.setLocalRotation(glm::quatLookAtLH(glm::normalize(glm::vec3(0.4f, -1.0f, 0.5f)), glm::vec3(0, 1, 0)));
    auto& light = sun.addComponent<eng::Light>();
    light.lightType = eng::LightType::Directional;
    light.castShadows = true;
    add("Ground", "Plane", {0, 0, 40}, {120, 1, 120}, {0.3f, 0.32f, 0.3f, 1});
    for (int i = 1; i < kMeshes; ++i) {
      float x = float(i % 25) * 4.0f - 48.0f, z = float(i / 25) * 4.0f;
      glm::vec4 color{0.3f + 0.1f * float(i % 7), 0.3f + 0.05f * float(i % 5), 0.4f, 1};
      switch (i % 4) {
        case 0: add("Building", "Box", {x, 2, z}, {3, 4 + float(i % 3), 3}, color); break;
        case 1: add("Crate", "Box", {x, 0.5f, z}, glm::vec3(1), color); break;
        case 2: add("Post", "Cylinder", {x, 1.5f, z}, {0.2f, 3, 0.2f}, color); break;
        default: add("Bollard", "Sphere", {x, 0.4f, z}, glm::vec3(0.8f), color); break;
      }
    }
  }

  void frame() {
    renderer_->render();
    glFinish();
  }
  void clearAndPresent() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, kFrameSize.x, kFrameSize.y);
    glClearColor(0.2f, 0.3f, 0.4f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    window_->present();
    glFinish();
  }
  const eng::Renderer::Stats& stats() const { return renderer_->stats(); }

 private:
  void add(const std::string& name, const std::string& shape, glm::vec3 position, glm::vec3 scale, glm::vec4 color) {
    auto& object = engine_->scene().createObject(name);
    object.setLocalPosition(position);
    object.setLocalScale(scale);
    auto& renderer = object.addComponent<eng::MeshRenderer>();
    renderer.mesh = engine_->assets().load<eng::Mesh>(shape);
    renderer.materials[0].color = color;
  }

  std::unique_ptr<eng::Engine> engine_;
  std::unique_ptr<eng::Window> window_;
  std::unique_ptr<eng::Renderer> renderer_;
};

void BM_EmptyClearAndPresent(benchmark::State& state) {
  RenderRig rig;
  for (auto _ : state) rig.clearAndPresent();
}
BENCHMARK(BM_EmptyClearAndPresent)->Unit(benchmark::kMillisecond)->UseRealTime();

// The renderer's fixed cost: a camera and nothing to draw, every pass still run.
void BM_EmptyScene(benchmark::State& state) {
  RenderRig rig;
  eng::QualitySettings::setLevel(int(state.range(0)));
  rig.addCamera();
  for (auto _ : state) rig.frame();
  state.counters["drawCalls"] = rig.stats().drawCalls;
}
BENCHMARK(BM_EmptyScene)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Street500Meshes(benchmark::State& state) {
  RenderRig rig;
  eng::QualitySettings::setLevel(int(state.range(0)));
  rig.addCamera();
  rig.addStreet();
  for (auto _ : state) rig.frame();
  state.counters["drawCalls"] = rig.stats().drawCalls;
  state.counters["sceneDrawCalls"] = rig.stats().sceneDrawCalls;
  state.counters["shadowDrawCalls"] = rig.stats().shadowDrawCalls;
  state.counters["instances"] = double(rig.stats().instances);
}
BENCHMARK(BM_Street500Meshes)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchratio::CollectingReporter reporter;
  try {
    benchmark::RunSpecifiedBenchmarks(&reporter);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "render benchmark cannot run: %s\n", e.what());
    return 1;
  }
  auto& t = reporter.perIteration;
  auto& c = reporter.counters;
  // Names carry the "/real_time" suffix of benchmarks timed by the wall clock.
  auto time = [&](const std::string& name) { return t[name + "/real_time"]; };
  auto counter = [&](const std::string& name, const char* what) { return c[name + "/real_time/" + what]; };
  double floor = time("BM_EmptyClearAndPresent");
  std::printf("\n%s window, %dx%d\n", displayAvailable() ? "visible" : "offscreen", kFrameSize.x, kFrameSize.y);
  for (int level = 0; level < eng::QualitySettings::kLevelCount; ++level) {
    std::string street = "BM_Street500Meshes/" + std::to_string(level), empty = "BM_EmptyScene/" + std::to_string(level);
    std::printf("quality %d (%s): 500 meshes %.2f ms, empty scene %.2f ms, clear-and-present %.2f ms; "
                "ratio to clear-and-present %.1f; draw calls per frame %.0f (scene %.0f, shadow %.0f)\n",
                level, eng::QualitySettings::levelName(level).c_str(), time(street), time(empty), floor, time(street) / floor,
                counter(street, "drawCalls"), counter(street, "sceneDrawCalls"), counter(street, "shadowDrawCalls"));
  }
  // Without batching every mesh would be one draw; the goal keeps 500 static meshes of four
  // shapes within ten draws of the camera view.
  benchratio::report({
      {"render: scene draw calls per mesh (500 meshes, quality 2)", counter("BM_Street500Meshes/2", "sceneDrawCalls") / kMeshes, true,
       10.0 / kMeshes},
  });
  return 0;  // a short figure is reported, not treated as a crash
}
