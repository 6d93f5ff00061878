// Frame dispatch and scene loading against their floors:
//  - per-frame dispatch of 10,000 enabled components within 2 times a plain loop of virtual
//    calls over the same objects;
//  - loading a 1,000-object scene file within 3 times parsing the same JSON alone.
#include "BenchRatio.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "engine/core/SceneLoader.h"

#include <filesystem>
#include <fstream>

namespace {

// Does very little work per update, so the dispatch timings mostly show the cost of reaching each
// component.
class Spinner : public eng::Component {
 public:
  float angle = 0;
  float speed = 1;
  // The field name matches the "speed" key that sceneText() writes for each object.
  static void describeFields(eng::FieldList<Spinner>& f) { f.add("speed", &Spinner::speed); }
  void onUpdate() override { angle += speed * 0.016f; }
};

// Gives a benchmark its own engine over a folder in the system's temporary directory. The folder
// is shared by every Fixture and is not removed afterwards.
struct Fixture {
  std::filesystem::path root = std::filesystem::temp_directory_path() / "drift-core-bench";
  std::unique_ptr<eng::Engine> engine;
  Fixture() {
    eng::log::setEchoToStderr(false);
    eng::resetRunState();  // each run starts as the first
    std::filesystem::create_directories(root);
    engine = std::make_unique<eng::Engine>(eng::Engine::Options{root, true, 1});
    // The same name stands as the component type in sceneText().
    engine->registry().add<Spinner>("Spinner");
  }
};

constexpr int kComponents = 10000;

// The floor for dispatch: separately allocated objects, called through base pointers from a plain
// list.
void BM_PlainVirtualLoop(benchmark::State& state) {
  std::vector<std::unique_ptr<eng::Component>> owned;
  std::vector<eng::Component*> list;
  for (int i = 0; i < kComponents; ++i) {
    owned.push_back(std::make_unique<Spinner>());
    list.push_back(owned.back().get());
  }
  for (auto _ : state) {
    for (eng::Component* c : list) c->onUpdate();
    // Makes the compiler treat the updated angles as observed, so the loop's writes are not
    // optimized away.
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PlainVirtualLoop);

void BM_FrameDispatch(benchmark::State& state) {
  Fixture f;
  // 1,000 objects with 10 components each give the same 10,000 calls as the plain loop.
  for (int i = 0; i < kComponents / 10; ++i) {
    auto& o = f.engine->scene().createObject("O" + std::to_string(i));
    for (int k = 0; k < 10; ++k) o.addComponent<Spinner>();
  }
  // One untimed frame first, so that any work done only for new components stays out of the
  // measurement.
  f.engine->runFrame(1.0f / 60.0f);
  for (auto _ : state) {
    f.engine->scene().runUpdates();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FrameDispatch);

// Lays the props out in rows of 40: number 85 stands at (5, 0, 2), turned by 85.
std::string sceneText() {
  std::string text = R"({"objects":[)";
  for (int i = 0; i < 1000; ++i) {
    if (i) text += ",";
    text += R"({"name":"Prop)" + std::to_string(i) + R"(","position":[)" + std::to_string(i % 40) + ",0," +
            std::to_string(i / 40) + R"(],"rotation":[0,)" + std::to_string(i % 360) +
            R"(,0],"components":[{"type":"Spinner","speed":2.5}]})";
  }
  return text + "]}";
}

void BM_ParseSceneJson(benchmark::State& state) {
  // Built outside the timed loop, which then measures parsing alone.
  std::string text = sceneText();
  for (auto _ : state) benchmark::DoNotOptimize(eng::json::parse(text));
}
BENCHMARK(BM_ParseSceneJson);

void BM_LoadSceneFile(benchmark::State& state) {
  Fixture f;
  // Both streams are temporaries, closed at the end of their statements, so the files are complete
  // before the engine loads anything.
  std::ofstream(f.root / "big.json") << sceneText();
  std::ofstream(f.root / "build.json") << R"({"scenes":[{"name":"Big","file":"big.json"}]})";
  f.engine->loadProjectSettings();
  for (auto _ : state) {
    f.engine->loadSceneNow(0);  // read, parse, build, bring to life (and free the previous copy)
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_LoadSceneFile);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchratio::CollectingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto& t = reporter.perIteration;
  // Each ratio divides times per iteration in the same unit. A missed goal prints SHORT and leaves
  // the exit code at 0.
  benchratio::report({
      {"core.dispatch: 10,000 components per frame / plain virtual loop", t["BM_FrameDispatch"] / t["BM_PlainVirtualLoop"], true, 2.0},
      {"core.sceneLoad: 1,000-object scene / JSON parse alone", t["BM_LoadSceneFile"] / t["BM_ParseSceneJson"], true, 3.0},
  });
  return 0;
}
