/*
 * Loads one small scene, drives the engine frame by frame and compares the journal with an
 * expected list of callbacks. Recorder components add lines such as "one.update" to that shared
 * list, so both the order of the lines and the absence of a line can be tested. The journal also
 * keeps what the load itself wrote, so tests that care only about later events clear it first.
 * Other checks go through handles and scene lookups, which show when a destroyed object is really
 * gone.
 */
#include "CoreFixture.h"

using namespace coretest;

namespace {

// Matches the needle anywhere in a line and keeps journal order, so "physics" finds the steps of
// every label while "one.physics" finds those of one.
std::vector<std::string> linesWith(const std::string& needle) {
  std::vector<std::string> out;
  for (auto& l : journal())
    if (l.find(needle) != std::string::npos) out.push_back(l);
  return out;
}

class LifecycleTest : public CoreTest {
 protected:
  // The settings must be loaded before the scene, because build.json is what ties index 0 to
  // a.json. Child sits under One and before Two, so the expected lists show a parent first, then
  // its children, then the next root.
  void loadTwoObjectScene() {
    writeFile("build.json", R"({"scenes":[{"name":"A","file":"a.json"}]})");
    writeFile("a.json", R"({"objects":[
      {"name":"One","components":[{"type":"Recorder","label":"one"}],
       "children":[{"name":"Child","components":[{"type":"Recorder","label":"child"}]}]},
      {"name":"Two","components":[{"type":"Recorder","label":"two"}]},
      {"name":"Off","active":false,"components":[{"type":"Recorder","label":"off"}]}]})");
    engine().loadProjectSettings();
    engine().loadSceneNow(0);
  }
};

// The journal is not cleared after the load, so it starts with the load's own lines: created and
// enabled come in pairs per component, while start, update and late each pass over the whole scene
// before the next begins.
TEST_F(LifecycleTest, SceneLoadCreatesAndEnablesEveryActiveComponentBeforeAnyStart) {
  loadTwoObjectScene();
  frames(1);
  std::vector<std::string> expected = {
      "one.created", "one.enabled", "child.created", "child.enabled", "two.created", "two.enabled",
      "one.start",   "child.start", "two.start",     "one.update",    "child.update", "two.update",
      "one.late",    "child.late",  "two.late"};
  EXPECT_EQ(journal(), expected);
  EXPECT_TRUE(linesWith("off.").empty()) << "an inactive object's components are not created";
}

TEST_F(LifecycleTest, PhysicsStepsFollowGameTimeInFixedSteps) {
  loadTwoObjectScene();
  frames(1, 0.05f);  // first frame: nothing has started, so no physics callbacks yet
  journal().clear();
  frames(1, 0.05f);  // 0.1 s accumulated, 0.04 used by the first frame: now 3 steps of 0.02
  EXPECT_EQ(linesWith("one.physics").size(), 3u);
  journal().clear();
  // With a scale of 0 no game time builds up. At normal speed these five frames of 0.05 s would
  // bring about a dozen physics steps.
  engine().time().setTimeScale(0);
  frames(5, 0.05f);
  EXPECT_TRUE(linesWith("physics").empty()) << "no physics while time stands still";
  EXPECT_EQ(linesWith("one.update").size(), 5u) << "frames still run while paused";
}

TEST_F(LifecycleTest, ActivatingLaterCreatesThenEnablesAndStartsNextFrame) {
  loadTwoObjectScene();
  frames(1);
  journal().clear();
  engine().scene().find("Off")->setActive(true);
  EXPECT_EQ(journal(), (std::vector<std::string>{"off.created", "off.enabled"}));
  frames(1);
  // The two lines written inside setActive are still in the journal at 0 and 1, so index 2 is the
  // first line the frame added.
  EXPECT_EQ(linesWith("off.")[2], "off.start");
  journal().clear();
  engine().scene().find("One")->setActive(false);
  EXPECT_EQ(journal(), (std::vector<std::string>{"one.disabled", "child.disabled"}));
}

TEST_F(LifecycleTest, DestroyDisablesAtOnceAndFreesAtEndOfFrame) {
  loadTwoObjectScene();
  frames(1);
  journal().clear();
  eng::GameObject* one = engine().scene().find("One");
  eng::Ref<eng::GameObject> handle(one);
  engine().scene().destroy(*one);
  EXPECT_EQ(journal(), (std::vector<std::string>{"one.disabled", "child.disabled"}));
  EXPECT_TRUE(handle) << "still there until the end of the frame";
  frames(1);
  EXPECT_FALSE(handle);
  // One line for One and one for Child, which is freed along with its parent.
  EXPECT_EQ(linesWith("destroyed").size(), 2u);
  EXPECT_TRUE(linesWith("one.update").empty());
  EXPECT_EQ(engine().scene().find("One"), nullptr);
}

// Handles are copied into routines and fields and moved about in lists; each copy answers for
// the target on its own, and one moved from or reset answers null instead of reading a flag
// it no longer holds.
TEST_F(LifecycleTest, HandleCopiesOutliveTheirTargetAndMovedFromHandlesAreEmpty) {
  loadTwoObjectScene();
  eng::GameObject* one = engine().scene().find("One");
  eng::Ref<eng::GameObject> handle(one), copy(handle), moved(handle), reset(handle);
  eng::Ref<eng::GameObject> movedTo(std::move(moved));
  reset.reset();
  EXPECT_EQ(copy.get(), one);
  EXPECT_EQ(movedTo.get(), one);
  EXPECT_EQ(moved.get(), nullptr);  // NOLINT(bugprone-use-after-move): what a moved-from handle says
  EXPECT_EQ(reset.get(), nullptr);
  engine().scene().destroy(*one);
  frames(1);  // freed at the frame's end, while the handles live on
  for (const auto* h : {&handle, &copy, &movedTo}) EXPECT_EQ(h->get(), nullptr);
  // Assigning over a handle whose target has died must drop the old target's state completely, or
  // the handle would go on answering null.
  copy = eng::Ref<eng::GameObject>(engine().scene().find("Two"));
  EXPECT_EQ(copy.get(), engine().scene().find("Two")) << "a handle taken again follows its new target";
}

TEST_F(LifecycleTest, DelayedDestroyWaitsGameTimeAndKeepOnLoadSurvivesASceneLoad) {
  loadTwoObjectScene();
  auto& kept = engine().scene().createObject("Music");
  kept.addComponent<Recorder>().label = "music";
  engine().scene().keepOnLoad(kept);
  engine().scene().destroy(*engine().scene().find("Two"), 0.5f);
  // 29 frames make about 0.483 s, short of the 0.5 s delay, and two more make about 0.517 s. Frame
  // 30 itself is not checked, since rounding would decide it.
  frames(29, 1.0f / 60.0f);
  EXPECT_NE(engine().scene().find("Two"), nullptr);
  frames(2, 1.0f / 60.0f);
  EXPECT_EQ(engine().scene().find("Two"), nullptr);
  engine().loadSceneNow(0);
  EXPECT_NE(engine().scene().find("Music"), nullptr);
  EXPECT_EQ(engine().scene().roots().size(), 4u);  // the reloaded three plus the kept one
}

TEST_F(LifecycleTest, BroadcastReachesTheObjectAndEverythingBelowIt) {
  loadTwoObjectScene();
  journal().clear();
  engine().scene().find("One")->broadcastMessage("Animate");
  EXPECT_EQ(journal(), (std::vector<std::string>{"one.message:Animate", "child.message:Animate"}));
}

TEST_F(LifecycleTest, ComponentLookupsAndSceneSingleton) {
  loadTwoObjectScene();
  auto* one = engine().scene().find("One");
  auto* child = engine().scene().find("One/Child");
  // The search upwards begins at the object itself, so Child finds its own recorder and not the
  // one of its parent.
  EXPECT_EQ(child->getComponentInParent<Recorder>()->label, "child");
  EXPECT_EQ(one->getComponentsInChildren<Recorder>().size(), 2u);
  EXPECT_EQ(eng::SceneSingleton<Recorder>::Instance()->label, "one");
  engine().scene().destroy(*one);
  frames(1);
  EXPECT_EQ(eng::SceneSingleton<Recorder>::Instance()->label, "two") << "refreshed after its component is destroyed";
  // Off does hold a Recorder from the file, though its callbacks have not run. The plain search
  // passes over inactive objects; the argument true includes them.
  EXPECT_EQ(engine().scene().find("Off")->getComponentInChildren<Recorder>(), nullptr);
  EXPECT_NE(engine().scene().find("Off")->getComponentInChildren<Recorder>(true), nullptr);
}

}  // namespace
