// A label whose text does not change costs no glyph rasterising per frame: a frame of 200
// unchanged labels (their draw lists built and drawn with GL, the GPU waited for) against one
// of 200 plain images, in the same run. Drawn offscreen unless a display is available (DISPLAY
// set, SDL_VIDEODRIVER not "offscreen").
#include "BenchRatio.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/UiPass.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <epoxy/gl.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kElements = 200;
const glm::ivec2 kScreen{1920, 1080};

bool displayAvailable() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  return std::getenv("DISPLAY") && !(driver && std::strcmp(driver, "offscreen") == 0);
}

// A GL context and a screen-sized target to draw the UI into, as the renderer's last pass does.
class UiCanvasTarget {
 public:
  UiCanvasTarget()
      : window_(windowOptions()), target_("ui bench", kScreen, eng::RenderTarget::Format{}), pass_(std::make_unique<eng::UiPass>()) {}
  int draw(const std::vector<eng::UiDrawList>& lists) {
    pointers_.clear();
    for (auto& list : lists) pointers_.push_back(&list);
    target_.bind();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    int calls = pass_->draw(pointers_, kScreen);
    glFinish();
    return calls;
  }
  std::size_t uploads() const { return pass_->uploadCount(); }
  // The share of the target's pixels that are not the clear colour: proof that something drew.
  double coveredShare() const {
    std::vector<unsigned char> pixels(std::size_t(kScreen.x) * std::size_t(kScreen.y) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target_.framebuffer());
    glReadPixels(0, 0, kScreen.x, kScreen.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    std::size_t covered = 0;
    for (std::size_t i = 0; i < pixels.size(); i += 4) covered += (pixels[i] | pixels[i + 1] | pixels[i + 2]) != 0;
    return double(covered) / double(pixels.size() / 4);
  }

 private:
  static eng::Window::Options windowOptions() {
    eng::Window::Options options;
    options.size = kScreen;
    options.offscreen = !displayAvailable();
    options.vsync = false;
    return options;
  }
  eng::Window window_;
  eng::RenderTarget target_;
  std::unique_ptr<eng::UiPass> pass_;
  std::vector<const eng::UiDrawList*> pointers_;
};

UiCanvasTarget& gl() {
  static UiCanvasTarget target;
  return target;
}

// A HUD-like canvas: rows of panels, each holding one element.
class UiScene {
 public:
  explicit UiScene(bool labels) {
    eng::log::setEchoToStderr(false);
    eng::resetRunState();  // each run starts as the first
    engine_ = std::make_unique<eng::Engine>(eng::Engine::Options{std::filesystem::temp_directory_path(), true, 1});
    auto& canvas = engine_->scene().createObject("Canvas").addComponent<eng::Canvas>();
    for (int i = 0; i < kElements; ++i) {
      auto& panel = engine_->scene().createObject("Panel" + std::to_string(i), &canvas.gameObject());
      auto& rect = panel.addComponent<eng::RectTransform>();
      rect.anchorMin = rect.anchorMax = {0, 1};
      rect.pivot = {0, 1};
      rect.anchoredPosition = {float(i % 10) * 190.0f, -float(i / 10) * 54.0f};
      rect.sizeDelta = {180, 50};
      if (labels) {
        auto& label = panel.addComponent<eng::Label>();
        label.text = "Score " + std::to_string(10000 + i);
        label.fontSize = 28;
        label.alignment = eng::TextAlignment::MiddleCenter;
      } else {
        panel.addComponent<eng::Image>().color = {0.2f, 0.4f, 0.8f, 1.0f};
      }
    }
  }
  // A frame's UI: its draw lists built and drawn.
  void frame() {
    eng::UiSystem::buildDrawLists(engine_->scene(), glm::vec2(kScreen), lists_);
    drawCalls_ = gl().draw(lists_);
  }
  int drawCalls() const { return drawCalls_; }
  std::size_t quads() const { return lists_.empty() ? 0 : lists_.front().quads.size(); }

 private:
  std::unique_ptr<eng::Engine> engine_;
  std::vector<eng::UiDrawList> lists_;
  int drawCalls_ = 0;
};

void countFrame(benchmark::State& state, const UiScene& scene) {
  state.counters["quads"] = double(scene.quads());
  state.counters["drawCalls"] = double(scene.drawCalls());
  state.counters["coveredShare"] = gl().coveredShare();
}

void BM_PlainImages(benchmark::State& state) {
  UiScene scene(false);
  scene.frame();
  for (auto _ : state) scene.frame();
  countFrame(state, scene);
}
BENCHMARK(BM_PlainImages);

void BM_UnchangedLabels(benchmark::State& state) {
  UiScene scene(true);
  scene.frame();  // the first frame lays out, rasterises and uploads; every later one must not
  auto& atlas = eng::GlyphAtlas::shared();
  auto rasterisedBefore = atlas.rasterisedCount();
  auto uploadsBefore = gl().uploads();
  std::int64_t frames = 0;
  for (auto _ : state) {
    scene.frame();
    ++frames;
  }
  countFrame(state, scene);
  state.counters["glyphsRasterisedPerFrame"] = double(atlas.rasterisedCount() - rasterisedBefore) / double(frames);
  state.counters["uploadsPerFrame"] = double(gl().uploads() - uploadsBefore) / double(frames);
}
BENCHMARK(BM_UnchangedLabels);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchratio::CollectingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto& t = reporter.perIteration;
  auto& c = reporter.counters;
  std::printf("glyphs rasterised per frame of unchanged labels: %.3f (goal 0), images uploaded per frame: %.3f\n",
              c["BM_UnchangedLabels/glyphsRasterisedPerFrame"], c["BM_UnchangedLabels/uploadsPerFrame"]);
  std::printf("%s, %dx%d: labels %.0f quads in %.0f draw calls covering %.1f %% of the screen; images %.0f quads in "
              "%.0f draw calls covering %.1f %%\n",
              displayAvailable() ? "visible window" : "offscreen", kScreen.x, kScreen.y, c["BM_UnchangedLabels/quads"],
              c["BM_UnchangedLabels/drawCalls"], 100 * c["BM_UnchangedLabels/coveredShare"], c["BM_PlainImages/quads"],
              c["BM_PlainImages/drawCalls"], 100 * c["BM_PlainImages/coveredShare"]);
  benchratio::report({
      {"ui.text: 200 unchanged labels / 200 plain images", t["BM_UnchangedLabels"] / t["BM_PlainImages"], true, 2.0},
  });
  return 0;  // a figure that falls short is reported above, not turned into a failed run
}
