#include "CoreFixture.h"

#include "engine/core/SceneLoader.h"

#include <thread>

using namespace coretest;

namespace {

enum class Mode { Slow, Fast };
std::span<const char* const> enumNames(Mode) {
  static const char* const names[] = {"Slow", "Fast"};
  return names;
}

class Linker : public eng::Component {
 public:
  eng::Ref<eng::GameObject> target;
  eng::Ref<Recorder> recorder;
  std::vector<glm::vec3> points;
  Mode mode = Mode::Slow;
  unsigned mask = 0;
  static void describeFields(eng::FieldList<Linker>& f) {
    f.add("target", &Linker::target).add("recorder", &Linker::recorder).add("points", &Linker::points);
    f.add("mode", &Linker::mode).add("mask", &Linker::mask);
  }
};

class SceneFileTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    engine().registry().add<Linker>("Linker");
    writeFile("project.json", R"({"layers":{"8":"Vexa_DriftAssister","9":"Track"}})");
  }
  std::string loadError(const std::string& scene) {
    writeFile("build.json", R"({"scenes":[{"name":"S","file":"s.json"}]})");
    writeFile("s.json", scene);
    engine().loadProjectSettings();
    try {
      engine().loadSceneNow(0);
    } catch (const eng::ContentError& e) {
      return e.what();
    }
    return "";
  }
};

TEST_F(SceneFileTest, FieldsAndForwardReferencesAreResolved) {
  ASSERT_EQ(loadError(R"({"objects":[
     {"name":"A","layer":"Track","components":[{"type":"Linker","target":"B/C","recorder":"B",
        "points":[[1,2,3],[4,5,6]],"mode":"Fast","mask":["Vexa_DriftAssister"]}]},
     {"name":"B","position":[0,1,0],"rotation":[0,90,0],"components":[{"type":"Recorder","label":"b"}],
      "children":[{"name":"C","position":[0,0,2]}]}]})"),
            "");
  auto* linker = engine().scene().find("A")->getComponent<Linker>();
  ASSERT_NE(linker, nullptr);
  EXPECT_EQ(linker->target->name, "C");
  EXPECT_EQ(linker->recorder->label, "b");
  EXPECT_EQ(linker->points.size(), 2u);
  EXPECT_EQ(linker->mode, Mode::Fast);
  EXPECT_EQ(linker->mask, 1u << 8);
  EXPECT_EQ(engine().scene().find("A")->layer, 9);
  glm::vec3 c = linker->target->position();  // B turned 90 degrees: its +z is world +x
  EXPECT_NEAR(c.x, 2.0f, 1e-5f);
  EXPECT_NEAR(c.y, 1.0f, 1e-5f);
  EXPECT_NEAR(c.z, 0.0f, 1e-5f);
}

TEST_F(SceneFileTest, ErrorsNameTheFileAndThePlace) {
  struct Case {
    const char* scene;
    const char* expected;
  };
  const Case cases[] = {
      {R"({"objects":[{"name":"A","components":[{"type":"Nope"}]}]})", "s.json at /objects/0/components/0/type"},
      {R"({"objects":[{"name":"A","components":[{"type":"Linker","mode":"Medium"}]}]})",
       "s.json at /objects/0/components/0/mode: unknown value \"Medium\""},
      {R"({"objects":[{"name":"A","components":[{"type":"Linker","target":"Missing"}]}]})",
       "no object \"Missing\" in this file"},
      {R"({"objects":[{"name":"A","children":[{"name":"B","position":[1,2]}]}]})",
       "s.json at /objects/0/children/0/position: expected a list of 3 numbers"},
      {R"({"objects":[{"name":"A","components":[{"type":"Recorder","lable":"x"}]}]})", "no field \"lable\""},
      {R"({"objects":[{"name":"A","layer":"Nowhere"}]})", "no layer named \"Nowhere\""},
      {R"({"objects":[{"name":"A"},)", "not valid JSON"},
      {R"({"objects":[{"name":"A","position":[1e999,0,0]}]})", "not valid JSON"},  // too large for a double
  };
  for (auto& c : cases) {
    std::string error = loadError(c.scene);
    EXPECT_NE(error.find(c.expected), std::string::npos) << "got: " << error;
    EXPECT_EQ(engine().scene().roots().size(), 0u) << "a failed load leaves nothing behind";
  }
}

TEST_F(SceneFileTest, TemplatesInstantiateWithReferencesRelativeToTheirRoot) {
  writeFile("templates/Car.json", R"({"object":{"name":"Car","components":[{"type":"Linker","target":"Body"}],
      "children":[{"name":"Body","components":[{"type":"Recorder","label":"body"}]}]}})");
  engine().loadProjectSettings();
  auto source = engine().assets().load<eng::Template>("templates/Car.json");
  auto& first = engine().instantiate(*source, {1, 0, 0}, glm::quat(1, 0, 0, 0));
  auto& second = engine().instantiate(*source, {5, 0, 0}, glm::quat(1, 0, 0, 0));
  EXPECT_EQ(first.name, "Car");
  EXPECT_EQ(second.name, "Car") << "a copy keeps the template's name";
  EXPECT_EQ(first.getComponent<Linker>()->target.get(), first.find("Body"));
  EXPECT_EQ(second.getComponent<Linker>()->target.get(), second.find("Body"));
  EXPECT_EQ(journal(), (std::vector<std::string>{"body.created", "body.enabled", "body.created", "body.enabled"}));
}

TEST_F(SceneFileTest, BackgroundLoadReportsProgressAndReplacesTheSceneOnTheMainThread) {
  writeFile("build.json", R"({"scenes":[{"name":"S","file":"s.json"},{"name":"T","file":"t.json"}]})");
  writeFile("s.json", R"({"objects":[{"name":"Old"}]})");
  writeFile("t.json", R"({"objects":[{"name":"New","components":[{"type":"Recorder","label":"new"}]}]})");
  engine().loadProjectSettings();
  engine().loadSceneNow(0);
  auto load = engine().loadSceneAsync(1);
  for (int i = 0; i < 500 && !load->isDone(); ++i) {
    EXPECT_GE(load->progress(), 0.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    frames(1);
  }
  ASSERT_TRUE(load->isDone());
  EXPECT_EQ(load->progress(), 1.0f);
  EXPECT_EQ(engine().scene().find("Old"), nullptr);
  EXPECT_NE(engine().scene().find("New"), nullptr);
  EXPECT_EQ(engine().scene().buildIndex(), 1);
}

}  // namespace

namespace {

class Counter : public eng::Component {
 public:
  int count = 0;
  void Bump() { ++count; }
  void Add(int amount) { count += amount; }
};

TEST_F(SceneFileTest, NamedOperationsOfComponentsCanBeInvoked) {
  engine().registry().add<Counter>("Counter");
  engine().registry().addAction<Counter>("Counter", "Bump", &Counter::Bump);
  engine().registry().addAction<Counter>("Counter", "Add", &Counter::Add);
  ASSERT_EQ(loadError(R"({"objects":[{"name":"Target","components":[{"type":"Counter"}]}]})"), "");
  auto* target = engine().scene().find("Target")->getComponent<Counter>();
  auto& registry = engine().registry();
  EXPECT_TRUE(registry.hasAction("Counter", "Add"));
  EXPECT_FALSE(registry.hasAction("Counter", "Explode"));
  registry.invokeAction("Counter", "Bump", *target, nullptr);
  registry.invokeAction("Counter", "Add", *target, 5);
  registry.invokeAction("Counter", "Add", *target, "five");  // logged, not thrown
  EXPECT_EQ(target->count, 6);
}

}  // namespace
