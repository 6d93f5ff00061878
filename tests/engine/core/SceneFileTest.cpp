/*
 * Writes small project, build, scene and template files into the test's folder, loads them through
 * the engine, and checks either the objects that result or the text of the ContentError. Loads run
 * at once or in the background over several frames, where a handle carries progress and failure.
 * Project settings are loaded before a scene, since they hold the layers and the list of scenes by
 * index. Later tests compare templates built ahead during a background load with ones built when
 * they are spawned, using the shared journal of callbacks and object counts. The last ones call
 * component actions by name and note which thread loaded an asset.
 */
#include "CoreFixture.h"

#include "engine/core/SceneLoader.h"

#include <algorithm>
#include <thread>

using namespace coretest;

namespace {

enum class Mode { Slow, Fast };
// The names stand in the order of the enum values, so a name's position is its value: "Fast" is 1.
// The array is static because the returned span only points at it.
std::span<const char* const> enumNames(Mode) {
  static const char* const names[] = {"Slow", "Fast"};
  return names;
}

// Has a field of each kind the loader tests need: references to an object and to a component, a
// list, an enum, a layer mask, and numbers with a range.
class Linker : public eng::Component {
 public:
  eng::Ref<eng::GameObject> target;
  eng::Ref<Recorder> recorder;
  std::vector<glm::vec3> points;
  Mode mode = Mode::Slow;
  unsigned mask = 0;
  float speed = 1;
  glm::vec3 size{1};
  static void describeFields(eng::FieldList<Linker>& f) {
    f.add("target", &Linker::target).add("recorder", &Linker::recorder).add("points", &Linker::points);
    f.add("mode", &Linker::mode).add("mask", &Linker::mask);
    // For a vector the range holds for each number in it, so an error in size also names the
    // position, as in "/size/1". The lower bound of size is exclusive: 0 is refused, while speed
    // may be exactly 0.
    f.add("speed", &Linker::speed, eng::Range::between(0, 10)).add("size", &Linker::size, eng::Range::above(0));
  }
};

// Registers Linker and names layers 8 and 9 before any scene is loaded, because scene files refer
// to both by name.
class SceneFileTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    engine().registry().add<Linker>("Linker");
    writeFile("project.json", R"({"layers":{"8":"Vexa_DriftAssister","9":"Track"}})");
  }
  // Loads the text as scene 0 and returns the error message, or an empty string if the load
  // succeeded. It rewrites both files at each call, so a test can go through many scenes on one
  // engine. Only a ContentError from the scene load is caught; a bad project file or another kind
  // of exception ends the test as a failure.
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
  // A refers to B and B/C, which come later in the file, so references can be resolved only after
  // the objects have been built. The recorder field names an object as well, and gets the
  // component of its type found there.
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
  // A mask is given as a list of layer names and stored as one bit for each: the layer named here
  // is number 8, so the mask is 256.
  EXPECT_EQ(linker->mask, 1u << 8);
  EXPECT_EQ(engine().scene().find("A")->layer, 9);
  // C's local (0,0,2) becomes (2,0,0) when turned with B, and B's own position adds (0,1,0), which
  // gives (2,1,0).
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
  // The expected texts are fragments, so some leave out the file name. A few numbers sit on a
  // border: 1e999 is too large for a double and fails in parsing, while 1e300 parses but does not
  // fit a float, so its field is named. 4294967296 is 2 to the power 32 and would become layer 0
  // if it were cut to 32 bits before the range check.
  const Case cases[] = {
      {R"({"objects":[{"name":"A","components":[{"type":"Nope"}]}]})", "s.json at /objects/0/components/0/type"},
      {R"({"objects":[{"name":"A","components":[{"type":"Linker","mode":"Medium"}]}]})",
       "s.json at /objects/0/components/0/mode: unknown value \"Medium\""},
      {R"({"objects":[{"name":"A","components":[{"type":"Linker","target":"Missing"}]}]})",
       "s.json at /objects/0/components/0/target: no object \"Missing\" in this file"},
      {R"({"objects":[{"name":"A","children":[{"name":"B","position":[1,2]}]}]})",
       "s.json at /objects/0/children/0/position: expected a list of 3 numbers"},
      {R"({"objects":[{"name":"A","components":[{"type":"Recorder","lable":"x"}]}]})", "no field \"lable\""},
      {R"({"objects":[{"name":"A","layer":"Nowhere"}]})", "no layer named \"Nowhere\""},
      {R"({"objects":[{"name":"A"},)", "not valid JSON"},
      // Values of the wrong kind anywhere are the same clear error, never an uncaught exception.
      {R"({"objects":[{"name":"A","position":[1e999,0,0]}]})", "s.json: not valid JSON"},
      {R"({"objects":[{"name":"A","children":{"name":"B"}}]})", "s.json at /objects/0/children: expected a list"},
      {R"({"objects":[{"name":7}]})", "s.json at /objects/0/name: expected a text"},
      {R"({"objects":[{"name":"A","components":[{"type":7}]}]})", "/objects/0/components/0: each component needs"},
      {R"({"objects":[{"name":"A","components":{"type":"Recorder"}}]})", "/objects/0/components: expected a list"},
      {R"({"objects":[{"name":"A","tag":"Nope"}]})", "s.json at /objects/0/tag: no tag \"Nope\" in project.json"},
      {R"({"objects":[{"name":"A","layer":4294967296}]})", "/objects/0/layer: a layer is 0 to 31"},
      {R"({"objects":[{"name":"A","template":"templates/Missing.json"}]})", "/objects/0/template: cannot load"},
      {R"({"objects":{"name":"A"}})", "s.json at /objects: a scene file lists its objects"},
      // Ranges declared with the field, enums given as numbers, numbers no float holds.
      {R"({"objects":[{"name":"A","components":[{"type":"Linker","speed":-1}]}]})",
       "/components/0/speed: must be between 0 and 10"},
      {R"({"objects":[{"name":"A","components":[{"type":"Linker","size":[1,0,1]}]}]})",
       "/components/0/size/1: must be above 0"},
      {R"({"objects":[{"name":"A","components":[{"type":"Linker","mode":2}]}]})",
       "/components/0/mode: expected a number from 0 to 1 or a name"},
      {R"({"objects":[{"name":"A","components":[{"type":"Linker","mode":-1}]}]})", "expected a number from 0 to 1"},
      {R"({"objects":[{"name":"A","position":[1e300,0,0]}]})", "/objects/0/position/0: number out of range"},
      {R"({"objects":[{"name":"A","position":[0,"up",0]}]})", "/objects/0/position/1: expected a number"},
      {R"({"objects":[{"name":"A","components":[{"type":"Linker","mask":-3}]}]})", "a layer mask cannot be negative"},
      {R"([1,2])", "s.json: a scene file is a JSON object"},
  };
  for (auto& c : cases) {
    std::string error = loadError(c.scene);
    EXPECT_NE(error.find(c.expected), std::string::npos) << "got: " << error;
    // No case before this one loaded successfully either, so a root found here would have been
    // left by a failed load.
    EXPECT_EQ(engine().scene().roots().size(), 0u) << "a failed load leaves nothing behind";
  }
}

// Wraps one leaf in the given number of objects, so the result is one level deeper than the
// argument: nested(2) has three levels. It builds the text in loops, so even 20000 levels do not
// recurse here.
std::string nested(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += R"({"name":"N","children":[)";
  text += R"({"name":"Leaf"})";
  for (int i = 0; i < depth; ++i) text += "]}";
  return text;
}

TEST_F(SceneFileTest, TemplateCyclesAndDeepNestingAreNamedNotRecursedInto) {
  // Self includes itself directly, while A and B include each other, so a cycle has to be found
  // along the whole chain of open templates and not just against the nearest one.
  writeFile("templates/Self.json", R"({"object":{"name":"Self","children":[{"name":"Again","template":"templates/Self.json"}]}})");
  writeFile("templates/A.json", R"({"object":{"name":"A","children":[{"template":"templates/B.json"}]}})");
  writeFile("templates/B.json", R"({"object":{"name":"B","children":[{"template":"templates/A.json"}]}})");
  writeFile("templates/Deep.json", "{\"object\":" + nested(20000) + "}");
  writeFile("templates/BadName.json", R"({"object":{"name":["x"]}})");
  writeFile("templates/BadChildren.json", R"({"object":{"name":"T","children":{"name":"C"}}})");
  struct Case {
    // An owning string, because some scenes are put together from nested() at run time and a plain
    // pointer to that text would dangle.
    std::string scene;
    const char* expected;
  };
  const Case cases[] = {
      {R"({"objects":[{"template":"templates/Self.json"}]})",
       "templates/Self.json at /object/children/0/template: template \"templates/Self.json\" includes itself: "
       "templates/Self.json > templates/Self.json"},
      {R"({"objects":[{"template":"templates/A.json"}]})",
       "includes itself: templates/A.json > templates/B.json > templates/A.json"},
      {R"({"objects":[)" + nested(20000) + "]}", "s.json at /objects/0/children/0/children/0"},
      {R"({"objects":[)" + nested(20000) + "]}", "objects are nested more than 100 deep"},
      {R"({"objects":[{"name":"Holder","children":[{"template":"templates/Deep.json"}]}]})",
       "templates/Deep.json at /object/children/0/"},
      {R"({"objects":[{"template":"templates/BadName.json"}]})", "templates/BadName.json at /object/name: expected a text"},
      {R"({"objects":[{"template":"templates/BadChildren.json"}]})",
       "templates/BadChildren.json at /object/children: expected a list of objects"},
  };
  for (auto& c : cases) {
    std::string error = loadError(c.scene);
    // The path in a depth error repeats "/children/0" for about a hundred levels, so the message
    // is cut to keep the test output readable.
    EXPECT_NE(error.find(c.expected), std::string::npos) << "got: " << error.substr(0, 300);
    EXPECT_EQ(engine().scene().roots().size(), 0u) << "a failed load leaves nothing behind";
  }
  // A hundred levels is allowed.
  EXPECT_EQ(loadError(R"({"objects":[)" + nested(99) + "]}"), "");
}

TEST_F(SceneFileTest, BadProjectAndBuildFilesAreContentErrors) {
  struct Case {
    const char* file;
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"project.json", R"({"ignoreCollisions":{"a":"b"}})", "project.json at /ignoreCollisions: expected a list"},
      {"project.json", R"({"tags":"Player"})", "project.json at /tags: expected a list of texts"},
      {"project.json", R"({"tag":["Player"]})", "project.json at /tag: unknown key"},
      {"project.json", R"({"layers":{"8":"A"},"x":1e999})", "project.json: not valid JSON"},
      {"build.json", R"({"scenes":[{"name":3,"file":"s.json"}]})", "build.json at /scenes/0/name: expected a text"},
      {"build.json", R"({"scenes":[{"file":"s.json","kind":[]}]})", "build.json at /scenes/0/kind: expected a text"},
  };
  for (auto& c : cases) {
    // Removes the project file written by SetUp or the previous case and puts down a valid build
    // file. The case then overwrites one of the two, so the error can come only from the text
    // under test.
    std::filesystem::remove(root_ / "project.json");
    writeFile("build.json", R"({"scenes":[]})");
    writeFile(c.file, c.text);
    std::string error;
    try {
      engine().loadProjectSettings();
    } catch (const eng::ContentError& e) {
      error = e.what();
    }
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.text << " gave: " << error;
  }
  // A folder where a content file should be is named, not read.
  std::filesystem::create_directories(root_ / "scenes/Folder.json");
  writeFile("build.json", R"({"scenes":[{"file":"scenes/Folder.json"}]})");
  std::filesystem::remove(root_ / "project.json");
  // Outside the try on purpose: the settings load only takes the scene's file name from
  // build.json, so the folder is not noticed until the scene is opened.
  engine().loadProjectSettings();
  try {
    engine().loadSceneNow(0);
    ADD_FAILURE() << "a folder loaded as a scene";
  } catch (const eng::ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("is not a file"), std::string::npos) << e.what();
  }
}

TEST_F(SceneFileTest, TemplatesInstantiateWithReferencesRelativeToTheirRoot) {
  // The target is "Body" and not "Car/Body": a path in a template starts below the template's own
  // root. That lets copies with the same names live side by side, each pointing into itself.
  writeFile("templates/Car.json", R"({"object":{"name":"Car","components":[{"type":"Linker","target":"Body"}],
      "children":[{"name":"Body","components":[{"type":"Recorder","label":"body"}]}]}})");
  engine().loadProjectSettings();
  auto source = engine().assets().load<eng::Template>("templates/Car.json");
  // The quaternion takes w first, so (1, 0, 0, 0) means no rotation.
  auto& first = engine().instantiate(*source, {1, 0, 0}, glm::quat(1, 0, 0, 0));
  auto& second = engine().instantiate(*source, {5, 0, 0}, glm::quat(1, 0, 0, 0));
  EXPECT_EQ(first.name, "Car");
  EXPECT_EQ(second.name, "Car") << "a copy keeps the template's name";
  EXPECT_EQ(first.getComponent<Linker>()->target.get(), first.find("Body"));
  EXPECT_EQ(second.getComponent<Linker>()->target.get(), second.find("Body"));
  // Both copies came to life inside their instantiate calls, without a frame being run. The Linker
  // writes no lines, so only the recorders appear.
  EXPECT_EQ(journal(), (std::vector<std::string>{"body.created", "body.enabled", "body.created", "body.enabled"}));
}

// The garage hangs copies of a wheel template under a car that is already running: the copy
// must run like any other object, and a template that fails halfway must leave nothing there.
TEST_F(SceneFileTest, TemplatesInstantiatedUnderALiveObjectComeToLife) {
  writeFile("templates/Wheel.json", R"({"object":{"name":"Wheel","components":[{"type":"Recorder","label":"rim"}],
      "children":[{"name":"Tyre","components":[{"type":"Recorder","label":"tyre"}]}]}})");
  writeFile("templates/Broken.json", R"({"object":{"name":"Broken","children":[{"name":"C","colour":1}]}})");
  engine().loadProjectSettings();
  auto& car = engine().scene().createObject("Car");
  journal().clear();
  auto wheel = engine().assets().load<eng::Template>("templates/Wheel.json");
  auto& copy = engine().instantiate(*wheel, {0, 0, 0}, glm::quat(1, 0, 0, 0), &car);
  // The parent is passed to instantiate, so the copy is already in place under the car when its
  // components are created and enabled.
  EXPECT_EQ(copy.parent(), &car);
  EXPECT_TRUE(copy.getComponent<Recorder>()->isActiveAndEnabled());
  EXPECT_EQ(journal(), (std::vector<std::string>{"rim.created", "rim.enabled", "tyre.created", "tyre.enabled"}));

  auto broken = engine().assets().load<eng::Template>("templates/Broken.json");
  // Loading the broken template succeeds; its unknown key is met only while a copy is being built.
  // By then the root of the copy exists and has to be taken away again.
  EXPECT_THROW(engine().instantiate(*broken, {0, 0, 0}, glm::quat(1, 0, 0, 0), &car), eng::ContentError);
  EXPECT_EQ(car.children().size(), 1u) << "the half-built copy stays under the car";
}

// Gives a scene of root objects named New0, New1 and so on, whose recorders share one label, so
// counting the "created" lines of that label counts the objects that came to life.
std::string manyObjects(int count, const char* label) {
  std::string text = R"({"objects":[)";
  for (int i = 0; i < count; ++i)
    text += std::string(i ? "," : "") + R"({"name":"New)" + std::to_string(i) +
            R"(","components":[{"type":"Recorder","label":")" + label + R"("}]})";
  return text + "]}";
}

TEST_F(SceneFileTest, ABackgroundLoadBuildsOverSeveralFramesWhileTheOldSceneRuns) {
  writeFile("build.json", R"({"scenes":[{"name":"S","file":"s.json"},{"name":"T","file":"t.json"}]})");
  writeFile("s.json", R"({"objects":[{"name":"Old","components":[{"type":"Recorder","label":"old"}]}]})");
  writeFile("t.json", manyObjects(30, "new"));
  engine().loadProjectSettings();
  engine().loadSceneNow(0);
  frames(1);
  engine().setLoadSlice(0.004f, 10);  // headless: ten objects a frame
  eng::Ref<eng::GameObject> old(engine().scene().find("Old"));
  auto load = engine().loadSceneAsync(1);
  std::vector<float> progress;
  // The limit of 20 frames keeps a load that never finishes from hanging the test; the ASSERT
  // after the loop then reports it.
  for (int i = 0; i < 20 && !load->isDone(); ++i) {
    // Cleared before each frame, so after the loop the journal holds the switch frame alone. The
    // 30 created lines counted further down therefore prove that the whole new scene came to life
    // in that one frame.
    journal().clear();
    frames(1);
    if (load->isDone()) {
      // The switch: the old scene goes (its memory later), then the new one comes to life.
      auto destroyed = std::find(journal().begin(), journal().end(), "old.destroyed");
      EXPECT_LT(destroyed, std::find(journal().begin(), journal().end(), "new.created"));
      EXPECT_EQ(old.get(), nullptr) << "dead to its handles at the switch, whenever its memory goes";
    }
    // Noted before the loop is left, so the switch frame counts too: 10, 20 and 30 objects, then
    // the switch, make four entries.
    progress.push_back(load->progress());
    if (load->isDone()) break;
    EXPECT_NE(journal().end(), std::find(journal().begin(), journal().end(), "old.update")) << "the old scene runs";
    EXPECT_EQ(engine().scene().find("New0"), nullptr) << "half-built objects are not part of the scene";
    EXPECT_LT(load->progress(), 1.0f);
  }
  ASSERT_TRUE(load->isDone());
  EXPECT_FALSE(load->failed()) << load->error();
  EXPECT_EQ(progress.size(), 4u) << "thirty objects, ten a frame, then the switch in a frame of its own";
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_GT(progress.front(), 0.2f) << "parsing is the first fifth, then objects count";
  // After the first frame 10 of 30 objects are built. With a fifth for parsing and the remaining
  // 0.8 shared evenly, that is 0.2 + 0.267, or about 0.47.
  EXPECT_LT(progress.front(), 0.5f);
  EXPECT_EQ(load->progress(), 1.0f);
  EXPECT_EQ(engine().scene().find("Old"), nullptr);
  EXPECT_NE(engine().scene().find("New29"), nullptr);
  EXPECT_EQ(engine().scene().buildIndex(), 1);
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "new.created"), 30);
  frames(1);
  EXPECT_FALSE(engine().scene().hasReleasePending()) << "the old scene's memory is freed in the next slice";
}

TEST_F(SceneFileTest, ABackgroundLoadReportsErrorsOnItsHandleAndKeepsTheOldScene) {
  writeFile("build.json", R"({"scenes":[{"name":"S","file":"s.json"},{"name":"Bad","file":"bad.json"},
    {"name":"BadRef","file":"badref.json"},{"name":"Gone","file":"gone.json"},{"name":"T","file":"t.json"}]})");
  writeFile("s.json", R"({"objects":[{"name":"Old"}]})");
  writeFile("bad.json", R"({"objects":[{"name":"A"},{"name":"B","components":[{"type":"Nope"}]}]})");
  writeFile("badref.json", R"({"objects":[{"name":"A","components":[{"type":"Linker","target":"Nowhere"}]}]})");
  writeFile("t.json", manyObjects(30, "new"));
  engine().loadProjectSettings();
  engine().loadSceneNow(0);
  // One object a frame, so that the bad scene fails in a later frame than the one that built its
  // first object, and there is something to clean up.
  engine().setLoadSlice(0.004f, 1);
  struct Case {
    int index;
    const char* expected;
  };
  // The cases fail at different stages: an index outside the list, an unknown type after one
  // object is built, a reference found missing once the objects exist, and a file that is not
  // there.
  const Case cases[] = {
      {9, "there is no scene of build index 9"},
      {1, "bad.json at /objects/1/components/0/type: unknown component type"},
      {2, "no object \"Nowhere\" in this file"},
      {3, "gone.json: cannot open"},
  };
  for (const Case& c : cases) {
    auto load = engine().loadSceneAsync(c.index);
    // Five frames are more than these short scenes need. The error is reported through the handle,
    // so the frames themselves must not throw.
    frames(5);
    ASSERT_TRUE(load->isDone());
    EXPECT_TRUE(load->failed());
    EXPECT_NE(load->error().find(c.expected), std::string::npos) << load->error();
    EXPECT_NE(engine().scene().find("Old"), nullptr);
    EXPECT_EQ(engine().scene().roots().size(), 1u) << "what the load built is gone";
  }
  // A later load replaces one in progress.
  auto load = engine().loadSceneAsync(4);
  frames(1);
  engine().loadScene(0);
  frames(1);
  EXPECT_TRUE(load->failed());
  EXPECT_EQ(load->error(), "replaced by a later scene load");
  EXPECT_EQ(engine().scene().roots().size(), 1u);
}

}  // namespace

namespace {

// Names a template it instantiates at its start, as a race does its car; creates a panel of its
// own when it comes to life, as the HUD does, so that the car's components come after the panel's.
class Spawner : public eng::Component {
 public:
  std::shared_ptr<eng::Template> what;
  bool spawns = true;
  static void describeFields(eng::FieldList<Spawner>& f) { f.add("what", &Spawner::what).add("spawns", &Spawner::spawns); }
  // Names the template in advance, so that a background load can build a copy in its own slices.
  // It does so even if spawns is false, which is how a test gets a copy that nobody takes.
  void templatesToPrepare(std::vector<std::shared_ptr<const eng::Template>>& out) const override { out.push_back(what); }
  void onCreated() override {
    auto& panel = scene().createObject("Panel");
    panel.addComponent<Recorder>().label = "panel";
  }
  void onStart() override {
    if (!spawns) return;
    // The error goes into the journal, where a test can count it and see its place among the
    // callbacks.
    try {
      // The copy is renamed after it has been built, so the tests can find it as "Spawned" whether
      // it was built ahead or just now.
      scene().engine().instantiate(*what, {0, 1, 0}, glm::quat(1, 0, 0, 0)).name = "Spawned";
    } catch (const eng::ContentError& e) {
      journal().push_back(std::string("spawn failed: ") + e.what());
    }
  }
};

// Starts in a small menu scene and offers three more: one that spawns a car, one whose template
// cannot be built, and one that prepares a car but never spawns it. The engine has run a frame
// before the slice is set.
class PreparedSpawnTest : public SceneFileTest {
 protected:
  void SetUp() override {
    SceneFileTest::SetUp();
    engine().registry().add<Spawner>("Spawner");
    writeFile("build.json", R"({"scenes":[{"name":"S","file":"s.json"},{"name":"Race","file":"race.json"},
      {"name":"Broken","file":"broken.json"},{"name":"Idle","file":"idle.json"}]})");
    writeFile("s.json", R"({"objects":[{"name":"Menu","components":[{"type":"Recorder","label":"menu"}]}]})");
    writeFile("templates/Car.json", R"({"object":{"name":"Car","components":[{"type":"Recorder","label":"car"},
        {"type":"Linker","target":"Body"}],"children":[{"name":"Body","components":[{"type":"Recorder","label":"body"}]},
        {"name":"Wheel","components":[{"type":"Recorder","label":"wheel"}]}]}})");
    writeFile("templates/Broken.json", R"({"object":{"name":"Broken","children":[{"name":"C","colour":1}]}})");
    const std::string track = R"({"name":"Track","components":[{"type":"Recorder","label":"track"}]})";
    // Track stands before the spawner and Flag after it, so a car whose callbacks slipped to
    // another place in the order would show up in the journal.
    writeFile("race.json", R"({"objects":[)" + track + R"(,{"name":"Manager","components":[{"type":"Spawner",
        "what":"templates/Car.json"}]},{"name":"Flag","components":[{"type":"Recorder","label":"flag"}]}]})");
    writeFile("broken.json", R"({"objects":[)" + track + R"(,{"name":"Manager","components":[{"type":"Spawner",
        "what":"templates/Broken.json"}]}]})");
    writeFile("idle.json", R"({"objects":[)" + track + R"(,{"name":"Manager","components":[{"type":"Spawner",
        "what":"templates/Car.json","spawns":false}]}]})");
    engine().loadProjectSettings();
    engine().loadSceneNow(0);
    frames(1);
    // With so little done per frame, the scene and the car take several frames to build, which
    // gives the cancelling test many points at which to stop.
    engine().setLoadSlice(0.004f, 2);  // headless: two units of work a frame
  }
  // Returns nothing because the ASSERT macros leave the function with a plain return. They end
  // this helper and mark the test as failed, but do not stop the calling test.
  void loadInTheBackground(int index) {
    auto load = engine().loadSceneAsync(index);
    for (int i = 0; i < 50 && !load->isDone(); ++i) frames(1);
    ASSERT_TRUE(load->isDone());
    ASSERT_FALSE(load->failed()) << load->error();
  }
  std::vector<std::string> rootNames() {
    std::vector<std::string> names;
    // Skips roots that are not live, such as an instance built ahead that no spawn has taken. The
    // object count does include those, so the two together tell a waiting car from a spawned one.
    for (auto& root : engine().scene().roots())
      if (root->isLive()) names.push_back(root->name);
    return names;
  }
  // The scene's first frame (the car spawns in it) and the one after, as the journal has them.
  std::vector<std::string> firstFrames() {
    journal().clear();
    frames(2);
    return journal();
  }
};

TEST_F(PreparedSpawnTest, ACarBuiltInTheLoadsSlicesRunsAsOneBuiltAtItsSpawn) {
  // The first run loads at once and serves as the reference: its callbacks, roots and object count
  // are what the background run has to reproduce.
  engine().loadSceneNow(1);
  const auto fresh = firstFrames();
  const auto freshRoots = rootNames();
  const std::size_t freshObjects = engine().scene().objectCount();
  ASSERT_NE(std::find(fresh.begin(), fresh.end(), "car.update"), fresh.end()) << "the car runs";
  EXPECT_EQ(engine().scene().find("Spawned")->getComponent<Linker>()->target.get(),
            engine().scene().find("Spawned/Body"));

  engine().loadSceneNow(0);
  frames(1);
  loadInTheBackground(1);
  // Taken after the switch but before the frame in which the car spawns. The count is already 7:
  // Track, Manager, Flag, Panel and the car's three objects.
  const std::size_t atSwitch = engine().scene().objectCount();
  EXPECT_EQ(firstFrames(), fresh) << "the same callbacks in the same order: the car's after the panel's";
  EXPECT_EQ(engine().scene().objectCount(), atSwitch) << "the spawn built nothing: the car was built ahead";
  EXPECT_EQ(engine().scene().objectCount(), freshObjects);
  EXPECT_EQ(rootNames(), freshRoots) << "the car's root is last, as when built at its spawn";
  EXPECT_EQ(engine().scene().find("Spawned")->getComponent<Linker>()->target.get(),
            engine().scene().find("Spawned/Body"));
}

TEST_F(PreparedSpawnTest, ATemplateThatCannotBeBuiltFailsAtItsSpawnAsWithoutTheLoad) {
  // The helper also asserts that the load did not fail, so a template that cannot be built ahead
  // must not spoil the scene; its error waits for the spawn.
  loadInTheBackground(2);
  auto frames = firstFrames();
  // Exactly one line, so the failed attempt during the load was not reported through the journal
  // as well.
  ASSERT_EQ(std::count_if(frames.begin(), frames.end(), [](auto& l) { return l.starts_with("spawn failed"); }), 1);
  EXPECT_NE(std::find_if(frames.begin(), frames.end(),
                         [](auto& l) { return l.find("Broken.json at /object/children/0/colour") != std::string::npos; }),
            frames.end());
  EXPECT_EQ(rootNames(), (std::vector<std::string>{"Track", "Manager", "Panel"}));
}

// What was built ahead and not taken goes with the load or with the scene, at any point.
TEST_F(PreparedSpawnTest, AnInstanceBuiltAheadGoesWithACancelledLoadOrTheNextScene) {
  // Cancels the load after one frame, then a new load after two, and so on, so that each stage of
  // the build is interrupted once. The loop ends when a load finishes before it is cancelled, and
  // the checks below then use that finished scene.
  for (int cancelAfter = 1;; ++cancelAfter) {
    auto load = engine().loadSceneAsync(3);
    frames(cancelAfter);
    if (load->isDone()) break;
    engine().loadSceneNow(0);
    EXPECT_TRUE(load->failed());
    // The one object is Menu. Anything more would be a part of the cancelled scene or of the car
    // built ahead.
    EXPECT_EQ(engine().scene().objectCount(), 1u) << "after " << cancelAfter << " frames";
    ASSERT_LT(cancelAfter, 50);
  }
  frames(2);
  // Track, Manager and Panel are live; Car, Body and Wheel were built ahead but not taken, because
  // this scene's spawner has spawning turned off.
  EXPECT_EQ(engine().scene().objectCount(), 6u) << "three live objects and the unused car's three, unborn";
  EXPECT_EQ(rootNames(), (std::vector<std::string>{"Track", "Manager", "Panel"}));
  engine().loadSceneNow(0);
  EXPECT_EQ(engine().scene().objectCount(), 1u) << "the next scene change drops it";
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
  // An action is registered under the component's type name and its own name, with the method that
  // carries it out. Bump takes no argument and Add takes a number, so both forms are covered.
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
  // Bump gives 1 and Add gives 5 more. The text "five" is not a number, so that call leaves the
  // count alone.
  EXPECT_EQ(target->count, 6);
}

}  // namespace

namespace {

// An asset that notes the thread that loaded it.
struct Blob {
  // Marks the type as one that a worker thread may load; the thread test below depends on it.
  static constexpr bool kLoadsOffMainThread = true;
  std::thread::id loadedOn;
  static std::shared_ptr<Blob> loadAsset(eng::Assets& assets, const std::string& name) {
    // A missing file is a ContentError here, which the scene build turns into an error that names
    // the field.
    if (!assets.exists(name)) throw eng::ContentError(name, "", "no such blob");
    auto blob = std::make_shared<Blob>();
    blob->loadedOn = std::this_thread::get_id();
    return blob;
  }
};

class BlobHolder : public eng::Component {
 public:
  std::shared_ptr<Blob> blob;
  static void describeFields(eng::FieldList<BlobHolder>& f) { f.add("blob", &BlobHolder::blob); }
};

TEST_F(SceneFileTest, ABackgroundLoadsWorkerLoadsTheAssetsItsFieldsNameAndTheBuildStillNamesABadOne) {
  engine().registry().add<BlobHolder>("BlobHolder");
  writeFile("build.json", R"({"scenes":[{"name":"S","file":"s.json"},{"name":"T","file":"t.json"},
    {"name":"Bad","file":"bad.json"}]})");
  writeFile("s.json", R"({"objects":[]})");
  // The file may be empty, because loading a Blob only checks that it exists.
  writeFile("a.blob", "");
  writeFile("t.json", R"({"objects":[{"name":"H","components":[{"type":"BlobHolder","blob":"a.blob"}]}]})");
  writeFile("bad.json", R"({"objects":[{"name":"H","components":[{"type":"BlobHolder","blob":"gone.blob"}]}]})");
  engine().loadProjectSettings();
  engine().loadSceneNow(0);
  auto load = engine().loadSceneAsync(1);
  frames(3);
  ASSERT_TRUE(load->isDone());
  ASSERT_FALSE(load->failed()) << load->error();
  auto* holder = engine().scene().find("H")->getComponent<BlobHolder>();
  ASSERT_NE(holder->blob, nullptr);
  // A load on the main thread would have stored this thread's own id, so a different id shows that
  // the build did not load the asset itself.
  EXPECT_NE(holder->blob->loadedOn, std::this_thread::get_id()) << "decoded on the worker, found in the cache";

  auto bad = engine().loadSceneAsync(2);
  frames(3);
  ASSERT_TRUE(bad->failed());
  // The message names the field in the scene file and not just the missing asset, so a failure on
  // the worker does not replace the more exact error of the build.
  EXPECT_NE(bad->error().find("bad.json at /objects/0/components/0/blob: cannot load asset"), std::string::npos)
      << bad->error();
}

}  // namespace
