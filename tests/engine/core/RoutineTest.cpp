/*
 * Checks at which point of the frame a suspended routine continues, and how events treat their
 * handlers. A Waiter suspends on each kind of wait in turn and journals a note after each one, so
 * the notes sit among its ordinary callback lines and show the order. The frame number in a note
 * tells when the wait ended. The event tests need no engine and count or list the handler calls
 * themselves.
 */
#include "CoreFixture.h"

#include "engine/core/Event.h"

using namespace coretest;

namespace {

class Waiter : public Recorder {
 public:
  float seconds = 0;
  // A coroutine on the component: startRoutine runs it to the first co_await, and each later note
  // is written when the engine resumes it. With seconds at 0.1 and 0.02 s frames, started after
  // frame 1, the notes come in frames 6, 7 and 8.
  eng::Routine waitThenNote() {
    note("begin");
    co_await eng::WaitSeconds{seconds};
    note("after-seconds@" + std::to_string(scene().engine().time().frameCount()));
    co_await eng::WaitFrame{};
    note("after-frame@" + std::to_string(scene().engine().time().frameCount()));
    co_await eng::WaitPhysicsStep{};
    note("after-step");
  }
};

class RoutineTest : public CoreTest {
 protected:
  // The label and the wait are set after addComponent, so a callback run by that call sees the
  // defaults; tests clear the journal before comparing lines.
  Waiter& spawn(float seconds, std::string label = "w") {
    auto& object = engine().scene().createObject("W");
    auto& w = object.addComponent<Waiter>();
    w.label = label;
    w.seconds = seconds;
    return w;
  }
};

TEST_F(RoutineTest, RunsToTheFirstWaitAtOnceAndResumesWhereTheFrameOrderSays) {
  auto& w = spawn(0.1f);
  frames(1);  // frame 1
  journal().clear();
  w.startRoutine(w.waitThenNote());
  EXPECT_EQ(journal(), std::vector<std::string>{"w.begin"});
  // 0.1 s at 1/50 s per frame is 5 frames: resumes in frame 6.
  frames(5, 0.02f);
  std::vector<std::string> notes;
  for (auto& l : journal())
    if (l.find("after") != std::string::npos) notes.push_back(l);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0], "w.after-seconds@6");
  journal().clear();
  frames(1, 0.02f);
  EXPECT_EQ(journal(), (std::vector<std::string>{"w.physics", "w.update", "w.after-frame@7", "w.late"}))
      << "a frame wait resumes after the updates, before the late updates";
  journal().clear();
  frames(1, 0.02f);
  EXPECT_EQ(journal(), (std::vector<std::string>{"w.physics", "w.after-step", "w.update", "w.late"}))
      << "a physics-step wait resumes right after the next step";
}

TEST_F(RoutineTest, AZeroWaitResumesNextFrameAndDisablingStopsTheRoutine) {
  auto& w = spawn(0.0f);
  frames(1);
  w.startRoutine(w.waitThenNote());
  journal().clear();
  frames(1);
  ASSERT_FALSE(journal().empty());
  EXPECT_NE(std::find(journal().begin(), journal().end(), "w.after-seconds@2"), journal().end());

  auto& v = spawn(1.0f, "v");
  frames(1);
  v.startRoutine(v.waitThenNote());
  v.setEnabled(false);
  v.setEnabled(true);
  journal().clear();
  frames(120);
  // The first waiter may still be finishing its physics-step wait here, so only lines that start
  // with "v." are judged.
  for (auto& l : journal()) {
    if (l.rfind("v.", 0) == 0) {
      EXPECT_EQ(l.find("after"), std::string::npos) << l;
    }
  }
  EXPECT_EQ(engine().routines().runningCount(), 0u);
}

TEST_F(RoutineTest, NamedRoutinesStartByName) {
  auto& w = spawn(0.0f);
  // Registers a factory, not a running routine: each start by name calls it for a fresh coroutine.
  // An unknown name starts nothing and gives id 0.
  w.registerRoutine("Intro", [&w] { return w.waitThenNote(); });
  frames(1);
  journal().clear();
  EXPECT_NE(w.startRoutine("Intro"), 0u);
  EXPECT_EQ(journal(), std::vector<std::string>{"w.begin"});
  EXPECT_EQ(w.startRoutine("Missing"), 0u);
}

TEST(EventTest, HandlersRunInSubscriptionOrderAndUnsubscribeRemovesOnlyTheirOwn) {
  eng::Event<int> event;
  EXPECT_FALSE(event.hasHandlers());
  std::vector<std::string> calls;
  auto a = event.subscribe([&](int v) { calls.push_back("a" + std::to_string(v)); });
  auto b = event.subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); });
  {
    // Tied to the block: its destructor unsubscribes, so the second raise, after a is removed too,
    // reaches b alone.
    eng::Subscription c(event, [&](int v) { calls.push_back("c" + std::to_string(v)); });
    event.raise(1);
  }
  event.unsubscribe(a);
  event.raise(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "c1", "b2"}));
  event.unsubscribe(b);
  EXPECT_FALSE(event.hasHandlers());
}

TEST(EventTest, AHandlerThatUnsubscribesDuringARaiseDoesNotDisturbIt) {
  eng::Event<> event;
  int calls = 0;
  // Declared ahead of the handler, which captures it by reference and reads the id only when
  // raised. The first raise makes two calls and the second one, three in all.
  eng::Event<>::Id first = 0;
  first = event.subscribe([&] {
    ++calls;
    event.unsubscribe(first);
  });
  event.subscribe([&] { ++calls; });
  event.raise();
  event.raise();
  EXPECT_EQ(calls, 3);
}

}  // namespace
