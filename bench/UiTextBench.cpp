// A label whose text does not change costs no glyph rasterising per frame: building the draw
// lists of 200 unchanged labels against 200 plain images, in the same run.
#include "BenchRatio.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kElements = 200;

// A HUD-like canvas: rows of panels, each holding one element.
class UiScene {
 public:
  explicit UiScene(bool labels) {
    eng::log::setEchoToStderr(false);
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
  void build() { eng::UiSystem::buildDrawLists(engine_->scene(), {1920, 1080}, lists_); }
  std::size_t quads() const { return lists_.empty() ? 0 : lists_.front().quads.size(); }

 private:
  std::unique_ptr<eng::Engine> engine_;
  std::vector<eng::UiDrawList> lists_;
};

void BM_PlainImages(benchmark::State& state) {
  UiScene scene(false);
  for (auto _ : state) {
    scene.build();
    benchmark::DoNotOptimize(scene.quads());
  }
  state.counters["quads"] = double(scene.quads());
}
BENCHMARK(BM_PlainImages);

void BM_UnchangedLabels(benchmark::State& state) {
  UiScene scene(true);
  scene.build();  // the first frame lays out and rasterises; every later one must not
  auto& atlas = eng::GlyphAtlas::shared();
  auto before = atlas.rasterisedCount();
  std::int64_t frames = 0;
  for (auto _ : state) {
    scene.build();
    benchmark::DoNotOptimize(scene.quads());
    ++frames;
  }
  state.counters["quads"] = double(scene.quads());
  state.counters["glyphsRasterisedPerFrame"] = double(atlas.rasterisedCount() - before) / double(frames);
}
BENCHMARK(BM_UnchangedLabels);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchratio::CollectingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto& t = reporter.perIteration;
  std::printf("glyphs rasterised per frame of unchanged labels: %.3f (goal 0)\n",
              reporter.counters["BM_UnchangedLabels/glyphsRasterisedPerFrame"]);
  benchratio::report({
      {"ui.text: 200 unchanged labels / 200 plain images", t["BM_UnchangedLabels"] / t["BM_PlainImages"], true, 2.0},
  });
  return 0;  // a figure that falls short is reported above, not turned into a failed run
}
