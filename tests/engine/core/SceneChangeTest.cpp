// Structural changes made from inside the frame (callbacks, routines, event raises, scene
// loads) each have one defined outcome; the journal records the order of every callback.
// These tests matter most under the sanitizer build, where a dangling pointer is an error.
#include "CoreFixture.h"
#include "engine/core/Event.h"

using namespace coretest;

namespace {

// A recorder that runs a test's action from one of its callbacks, once.
class Meddler : public Recorder {
 public:
  std::function<void()> inUpdate;
  static inline std::function<void()> inEnabled;  // for components a load creates
  // The label field belongs to Recorder, but it has to be listed again here for scene files to set
  // it on a Meddler.
  static void describeFields(eng::FieldList<Meddler>& f) { f.add("label", &Recorder::label); }
  void onUpdate() override {
    Recorder::onUpdate();
    // The slot is emptied before the action runs, so the action runs once even if it leads back
    // here, and it may set a new action for the next frame without having it wiped afterwards.
    if (auto act = std::exchange(inUpdate, nullptr)) act();
  }
  void onEnabled() override {
    Recorder::onEnabled();
    if (auto act = std::exchange(inEnabled, nullptr)) act();
  }
  std::function<void()> inDestroyed;
  void onDestroyed() override {
    Recorder::onDestroyed();
    if (auto act = std::exchange(inDestroyed, nullptr)) act();
  }
};

// Starts each test from scene A after one full frame, with the starts already done and the journal
// empty. M comes first in the file, so an action in its update runs before the other objects are
// updated in that frame.
class SceneChangeTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // The slot is static and outlives a test, so an action left unused by an earlier one would
    // otherwise run during this load, with references to locals that are gone.
    Meddler::inEnabled = nullptr;
    // The type must be registered before the load below, which looks up "Meddler" by name.
    engine().registry().add<Meddler>("Meddler");
    writeFile("build.json", R"({"scenes":[{"name":"A","file":"a.json"},{"name":"B","file":"b.json"}]})");
    writeFile("a.json", R"({"objects":[
      {"name":"M","components":[{"type":"Meddler","label":"m"}]},
      {"name":"One","components":[{"type":"Recorder","label":"one"}],
       "children":[{"name":"Child","components":[{"type":"Recorder","label":"child"}]}]},
      {"name":"Two","components":[{"type":"Recorder","label":"two"}]},
      {"name":"Off","active":false,"components":[{"type":"Recorder","label":"off"}]}]})");
    writeFile("b.json", R"({"objects":[{"name":"New","components":[{"type":"Meddler","label":"new"}]}]})");
    engine().loadProjectSettings();
    engine().loadSceneNow(0);
    frames(1);
    journal().clear();
  }
  // Looks M up again at each call, so it may be used only while M is in the loaded scene.
  Meddler& meddler() { return *engine().scene().find("M")->getComponent<Meddler>(); }
  eng::GameObject& object(const char* path) { return *engine().scene().find(path); }
  // The journal without the physics steps, whose count depends on the frame times only.
  static std::vector<std::string> events() {
    std::vector<std::string> out;
    for (auto& l : journal())
      if (l.find(".physics") == std::string::npos) out.push_back(l);
    return out;
  }
  // Searching backwards from position 0 can match only at the start of the line. The added dot
  // makes the label match as a whole: "m" drops "m.update" but would keep "menu.update".
  static std::vector<std::string> without(const std::vector<std::string>& lines, const std::string& label) {
    std::vector<std::string> out;
    for (auto& l : lines)
      if (l.rfind(label + ".", 0) != 0) out.push_back(l);
    return out;
  }
};

TEST_F(SceneChangeTest, AComponentAddedToADyingObjectNeverRunsAndGoesWithIt) {
  std::size_t before = engine().scene().componentCount();
  // The order matters: One is already marked for destruction when the component is added, so the
  // component must not get the created and enabled callbacks it would get on a live object.
  meddler().inUpdate = [&] {
    eng::GameObject& one = object("One");
    engine().scene().destroy(one);
    one.addComponent<Recorder>().label = "late";
  };
  frames(2);
  EXPECT_EQ(without(without(events(), "m"), "two"),
            (std::vector<std::string>{"one.disabled", "child.disabled", "one.destroyed", "child.destroyed"}))
      << "the late component gets no callback at all";
  // The two missing are the recorders of One and Child. The late one was added after the count was
  // taken and is gone again, so it changes nothing.
  EXPECT_EQ(engine().scene().componentCount(), before - 2) << "nothing of the dead object stays listed";
}

TEST_F(SceneChangeTest, AnObjectCreatedUnderADyingObjectIsBornDyingAndGoesWithIt) {
  std::size_t before = engine().scene().componentCount();
  eng::Ref<eng::GameObject> late;
  meddler().inUpdate = [&] {
    eng::GameObject& one = object("One");
    engine().scene().destroy(one);
    // The parent was marked before this object existed, so the mark has to be taken over at
    // creation; marking the children that One had at the time of the destroy would miss it.
    eng::GameObject& created = engine().scene().createObject("Late", &one);
    created.addComponent<Recorder>().label = "late";
    late.reset(&created);
  };
  frames(2);
  EXPECT_EQ(without(without(events(), "m"), "two"),
            (std::vector<std::string>{"one.disabled", "child.disabled", "one.destroyed", "child.destroyed"}))
      << "the component of the object born dying gets no callback at all";
  EXPECT_FALSE(late) << "freed with its parent";
  EXPECT_EQ(engine().scene().componentCount(), before - 2) << "nothing of the freed objects stays listed";
}

TEST_F(SceneChangeTest, ParentingUnderADyingObjectIsRefusedAndTheObjectLives) {
  eng::Ref<eng::GameObject> two(&object("Two")), child(&object("One/Child"));
  eng::GameObject* one = &object("One");
  // The raw pointer to One stays usable inside the action because destroying only marks the object
  // until the end of the frame. Two may not join it, and Child may not escape to the root by way
  // of a null parent.
  meddler().inUpdate = [&] {
    engine().scene().destroy(*one);
    two->setParent(one);
    child->setParent(nullptr);  // moving out of a dying object is refused too
  };
  frames(2);
  ASSERT_TRUE(two) << "not freed with the object it was to join";
  EXPECT_EQ(two->parent(), nullptr);
  EXPECT_EQ(engine().scene().find("One"), nullptr);
  EXPECT_FALSE(child) << "the dying child went with its parent";
  std::vector<std::string> twoLines;
  for (auto& l : events())
    if (l.rfind("two.", 0) == 0) twoLines.push_back(l);
  // Two frames of update and late with no disabled line between them: the refused move did not
  // disturb Two.
  EXPECT_EQ(twoLines, (std::vector<std::string>{"two.update", "two.late", "two.update", "two.late"}));
}

TEST_F(SceneChangeTest, LoadingASceneFromAnUpdateWaitsForTheFramesEnd) {
  // Scene A is disabled as a whole before its first destroyed callback. Off gets a destroyed line
  // although it was never created or enabled, so such a callback cannot count on the earlier ones
  // having run. There is no "new.start" yet, because starting belongs to the next frame.
  meddler().inUpdate = [&] { engine().loadSceneNow(1); };
  frames(1);
  // The rest of the frame runs on the old scene, then it is destroyed, then the new one is born.
  EXPECT_EQ(events(), (std::vector<std::string>{"m.update", "one.update", "child.update", "two.update", "m.late",
                                                 "one.late", "child.late", "two.late", "m.disabled", "one.disabled",
                                                 "child.disabled", "two.disabled", "m.destroyed", "one.destroyed",
                                                 "child.destroyed", "two.destroyed", "off.destroyed", "new.created",
                                                 "new.enabled"}));
  EXPECT_EQ(engine().scene().buildIndex(), 1);
}

TEST_F(SceneChangeTest, ReplacingTheSceneInsideAFrameIsRefused) {
  // Had the replacement gone through, the build index would be 1 and the empty object list would
  // have removed Two; the checks below look for both.
  meddler().inUpdate = [&] { engine().replaceScene(eng::json::parse(R"({"objects":[]})"), "x.json", "X", 1); };
  frames(1);
  EXPECT_EQ(engine().scene().buildIndex(), 0);
  EXPECT_NE(engine().scene().find("Two"), nullptr);
}

TEST_F(SceneChangeTest, LoadingFromACallbackOfTheLoadIsDeferredAndReplacingIsRefused) {
  // new.enabled runs while scene B replaces A: a load from there waits for the next frame's end.
  Meddler::inEnabled = [&] {
    engine().replaceScene(eng::json::parse(R"({"objects":[]})"), "x.json", "X", 5);  // refused
    engine().loadSceneNow(0);                                                           // deferred
  };
  // Outside a frame the load is done before the call returns, which the next two checks rely on.
  // New is enabled during it and runs the action above. The action empties its slot first, so M, a
  // Meddler too, does not repeat it when scene A comes back.
  engine().loadSceneNow(1);
  EXPECT_EQ(engine().scene().buildIndex(), 1);
  EXPECT_NE(engine().scene().find("New"), nullptr);
  journal().clear();
  frames(1);
  EXPECT_EQ(engine().scene().buildIndex(), 0);
  EXPECT_EQ(events().front(), "new.start") << "scene B ran its frame before A came back";
}

TEST_F(SceneChangeTest, DestroyingFromAnEventOrARoutineFreesAtTheFramesEnd) {
  eng::Event<> poke;
  eng::Ref<eng::GameObject> one(&object("One")), two(&object("Two"));
  auto id = poke.subscribe([&] { engine().scene().destroy(object("One")); });
  meddler().inUpdate = [&] {
    poke.raise();
    EXPECT_TRUE(one) << "disabled, not freed, while the walk goes on";
    // The routine gets the scene and target as parameters and not as captures. A coroutine keeps
    // its parameters in its own frame, while captures live in the lambda object, which is gone
    // once this statement ends and before the routine resumes.
    meddler().startRoutine([](eng::Scene& scene, eng::Ref<eng::GameObject> target) -> eng::Routine {
      scene.destroy(*target);
      co_await eng::WaitFrame{};
    }(engine().scene(), two));
    EXPECT_TRUE(two);
  };
  frames(1);
  poke.unsubscribe(id);
  EXPECT_FALSE(one);
  EXPECT_FALSE(two);
  // No update line is expected for One, Child or Two: M's update comes first, and both destroys
  // disabled them before the walk reached them.
  EXPECT_EQ(without(events(), "m"), (std::vector<std::string>{"one.disabled", "child.disabled", "two.disabled",
                                                               "one.destroyed", "child.destroyed", "two.destroyed"}));
}

// What a destroyed callback destroys goes in the same frame's end, after it: its components
// get their own destroyed callbacks before anything of it is freed.
TEST_F(SceneChangeTest, DestroyingFromADestroyedCallbackFreesAfterItsCallbacks) {
  eng::Ref<eng::GameObject> one(&object("One")), two(&object("Two"));
  eng::Ref<Recorder> twosRecorder(two->getComponent<Recorder>());
  // Runs at the end of the frame, while M's destroyed callback is being delivered. One goes as a
  // whole object, but of Two only its recorder, so the two kinds of destroy are covered together.
  meddler().inDestroyed = [&] {
    engine().scene().destroy(*one);
    engine().scene().destroy(*twosRecorder);
  };
  meddler().inUpdate = [&] { engine().scene().destroy(object("M")); };
  frames(1);
  std::vector<std::string> endings;
  for (auto& l : events())
    if (l.ends_with(".disabled") || l.ends_with(".destroyed")) endings.push_back(l);
  // The newly marked ones are first disabled together and then get their destroyed callbacks,
  // after M's and still within this frame.
  EXPECT_EQ(endings, (std::vector<std::string>{"m.disabled", "m.destroyed", "one.disabled", "child.disabled",
                                               "two.disabled", "one.destroyed", "child.destroyed", "two.destroyed"}));
  EXPECT_FALSE(one);
  ASSERT_TRUE(two);
  EXPECT_TRUE(two->components().empty()) << "a lone destroyed component leaves its surviving object";
}

// The recorder is marked twice, once by itself and once through its object, and must still be
// handed its destroyed callback a single time.
TEST_F(SceneChangeTest, AComponentDestroyedAndThenItsObjectGetsOneDestroyedCallback) {
  engine().scene().destroy(*object("Two").getComponent<Recorder>());
  engine().scene().destroy(object("Two"));
  frames(1);
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "two.destroyed"), 1);
  EXPECT_EQ(engine().scene().find("Two"), nullptr);
}

TEST_F(SceneChangeTest, AnObjectActivatedDuringTheUpdatesStartsBeforeItsFirstUpdateNextFrame) {
  meddler().inUpdate = [&] { object("Off").setActive(true); };
  // The five lines span two frames: created and enabled come from the activation in the first,
  // start, update and late from the second.
  frames(2);
  std::vector<std::string> off;
  for (auto& l : events())
    if (l.rfind("off.", 0) == 0) off.push_back(l);
  EXPECT_EQ(off, (std::vector<std::string>{"off.created", "off.enabled", "off.start", "off.update", "off.late"}))
      << "no late update before it has started";
}

// A component that stops running leaves the frame's walks and joins them again when it runs
// again: at its place in creation order, called in the same frame when the walk has not passed
// that place yet (M walks first, "late" last, One in between).
TEST_F(SceneChangeTest, AComponentStoppedAndRunAgainKeepsItsPlaceInTheFrameOrder) {
  // Added after the scene was loaded, so it is last in creation order even though it sits on Two.
  // The frame that follows lets it start, so that it updates from the first step on.
  auto& late = object("Two").addComponent<Meddler>();
  late.label = "late";
  frames(1);
  eng::Component& one = *object("One").getComponent<Recorder>();
  auto stop = [&] { one.setEnabled(false); };
  auto runAgain = [&] { one.setEnabled(true); };
  // One frame of the sequence: the component whose update performs the action, or null for a frame
  // without a change, and the labels updated in that frame. The steps build on each other, so
  // their order cannot be changed. In the fourth, One has already been updated when "late" stops
  // it, so it is still listed.
  struct Step {
    const char* what;
    Meddler* actor;
    std::function<void()> action;
    std::vector<std::string> updates;
  };
  const std::vector<Step> steps = {
      {"stopped by M, ahead of it", &meddler(), stop, {"m", "child", "two", "late"}},
      {"stopped a whole frame", nullptr, nullptr, {"m", "child", "two", "late"}},
      {"run again by M: called in its place", &meddler(), runAgain, {"m", "one", "child", "two", "late"}},
      {"stopped by late, behind it", &late, stop, {"m", "one", "child", "two", "late"}},
      {"run again by late: passed this frame", &late, runAgain, {"m", "child", "two", "late"}},
      {"the next frame in its place", nullptr, nullptr, {"m", "one", "child", "two", "late"}},
  };
  for (const Step& step : steps) {
    if (step.actor) step.actor->inUpdate = step.action;
    journal().clear();
    frames(1);
    std::vector<std::string> updates;
    for (const std::string& line : journal())
      if (line.ends_with(".update")) updates.push_back(line.substr(0, line.size() - 7));
    EXPECT_EQ(updates, step.updates) << step.what;
  }
}

}  // namespace
