/*
 * Checks panels that wait off-screen, slide to their resting place and then report that they have
 * ended. Each test fills in unborn objects, brings them to life, starts the slide through Animate,
 * a broadcast message or enabling, and steps frames of fixed length, so distances and times can be
 * worked out from speed and frame count. A panel with a counter below it ends with the count
 * instead of the arrival, and a chained panel waits for that end. The sliding sound is found by
 * name under the main camera, so that camera has to exist before a panel moves.
 */
#include "UiBehavioursFixture.h"

#include "engine/audio/AudioSource.h"
#include "engine/ui/Label.h"
#include "ui/Vexa_ButtonSlideAnimation.h"
#include "ui/Vexa_CountAnimation.h"

#include "engine/core/ContentError.h"

namespace {

using uibtest::kFrame;
using uibtest::UiBehavioursTest;
using Slide = Vexa_ButtonSlideAnimation;
using From = Vexa_ButtonSlideAnimation::SlideFrom;

class SlidePanelTest : public UiBehavioursTest {
 protected:
  void SetUp() override {
    UiBehavioursTest::SetUp();
    // The base SetUp has to run first, since the camera is created in the scene of the engine it
    // builds.
    camera = &mainCamera();
  }

  // Adds the rect and the slide but does not bring the object to life, so the caller can still set
  // fields before calling live().
  Slide& panel(eng::GameObject& object, glm::vec2 rest, From from) {
    rectAt(object, rest);
    auto& slide = object.addComponent<Slide>();
    slide.slideFrom = from;
    return slide;
  }
  Slide& livePanel(const std::string& name, glm::vec2 rest, From from = From::Left) {
    auto& object = unborn(name);
    auto& slide = panel(object, rest, from);
    live(object);
    return slide;
  }
  // Reads through the component's own rect reference, so the panel must have it by the time this
  // is called.
  static glm::vec2 at(const Slide& slide) { return slide.getRect->anchoredPosition; }
  eng::GameObject* soundContainer() const { return camera->find("All Audio Sources"); }
  // The container may not exist before the first sound, and that counts as zero sounds.
  std::size_t soundCount() const { return soundContainer() ? soundContainer()->children().size() : 0; }
  // Looked up afresh on each call, because a sound removes itself after its clip; a pointer kept
  // across frames could dangle.
  eng::AudioSource* slideSound() const {
    eng::GameObject* sound = soundContainer() ? soundContainer()->find("slide") : nullptr;
    return sound ? sound->getComponent<eng::AudioSource>() : nullptr;
  }
  // Frames until the panel is ended, at most `limit`; the number it took.
  int runUntilEnded(const Slide& slide, int limit = 600) {
    // The default limit of 600 frames is ten seconds. A panel that never ends returns the limit
    // instead of hanging the test, so callers have to check the flag, the count or the position
    // afterwards.
    int n = 0;
    while (!slide.endedAnimation && n < limit) {
      frames(1);
      ++n;
    }
    return n;
  }

  eng::GameObject* camera = nullptr;
};

TEST_F(SlidePanelTest, WaitsAtItsSideThenLandsExactlyOnItsRestingPlace) {
  struct Case {
    From from;
    glm::vec2 rest, start;
  };
  const Case cases[] = {
      {From::Left, {120, -40}, {-2000, -40}},
      {From::Right, {120, -40}, {2000, -40}},
      {From::Top, {120, -40}, {120, 500}},
      {From::Buttom, {120, -40}, {120, -500}},
      // Absolute, not relative: a panel resting near its side still starts from the same place.
      {From::Top, {0, 450}, {0, 500}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << int(c.from) << " to " << c.rest.x << "," << c.rest.y);
    auto& slide = livePanel("Panel", c.rest, c.from);
    frames(3);
    EXPECT_EQ(at(slide), c.start) << "waits off-screen until told to slide";
    slide.Animate();
    runUntilEnded(slide);
    ASSERT_TRUE(slide.endedAnimation);
    // Compared exactly, since adding up float steps alone could stop a fraction short; the last
    // step has to put the panel on its resting value.
    EXPECT_EQ(at(slide), c.rest);
    EXPECT_FALSE(slide.enabled()) << "a panel without actWhenEnabled slides once";
    scene().destroy(slide.gameObject());
    frames(1);
  }
}

TEST_F(SlidePanelTest, SlidesOnRealTimeWhileTheGameIsPaused) {
  // With a scale of zero, scaled time stands still, so whatever movement follows comes from real
  // time.
  engine().time().setTimeScale(0);
  auto& slide = livePanel("Panel", {0, 0});
  frames(1);
  slide.Animate();
  frames(12);  // 0.2 s of real time: half of the 2000 units at 5000 a second
  EXPECT_NEAR(at(slide).x, -1000.0f, 1.0f);
  int rest = runUntilEnded(slide);
  // The other 1000 units take 0.2 s, or 12 frames; the thirteenth leaves room for rounding.
  EXPECT_LE(rest, 13);
  EXPECT_EQ(at(slide), glm::vec2(0, 0));
}

TEST_F(SlidePanelTest, ArrivingWithinTheToleranceSnapsAndEndsInTheSameFrame) {
  auto& object = unborn("Panel");
  auto& slide = panel(object, {0, 30}, From::Left);
  // The single step covers 1999.97 units, from -2000 to -0.03. Without the snap the panel would
  // need a second frame, and the exact comparison below would fail.
  slide.speed = (2000.0f - 0.03f) / kFrame;  // one frame's step leaves 0.03 to go
  live(object);
  frames(1);
  slide.Animate();
  frames(1);
  EXPECT_TRUE(slide.endedAnimation);
  EXPECT_EQ(at(slide), glm::vec2(0, 30));
}

TEST_F(SlidePanelTest, AnimateMessageStartsEveryPanelBelowTheBroadcastingObject) {
  auto& page = unborn("GameOverPanel");
  auto& card = unborn("Card", &page);
  auto& first = panel(unborn("Coins", &card), {0, 100}, From::Left);
  auto& second = panel(unborn("Scores", &card), {0, -100}, From::Buttom);
  live(page);
  frames(1);
  // The panels sit two levels below the page, so the message has to pass through Card. No frame
  // runs before the checks: the flags must be set by the message itself.
  page.broadcastMessage("Animate");
  EXPECT_TRUE(first.actNow);
  EXPECT_TRUE(second.actNow);
}

// The results page: coins slide in and count up, and only then the scores panel slides in.
TEST_F(SlidePanelTest, ChainedPanelWaitsForTheCountInsideThePreviousOne) {
  engine().time().setTimeScale(0);  // the page must work while the race is paused too
  auto& page = unborn("GameOverPanel");
  auto& coinsObject = unborn("Coins", &page);
  auto& coins = panel(coinsObject, {0, 100}, From::Left);
  // The counter lives on a child of the coins panel, and that is what makes the panel wait for the
  // count before it ends.
  auto& award = unborn("TotalAward", &coinsObject);
  award.addComponent<eng::Label>().setText("1250");
  auto& counter = award.addComponent<Vexa_CountAnimation>();
  auto& scores = panel(unborn("Scores", &page), {0, -100}, From::Right);
  scores.playWhenThisEnds.reset(&coins);
  live(page);
  frames(1);
  page.broadcastMessage("Animate");
  // From here the label reads 0 while the counter works its way back to 1250, the number it was
  // given as text.
  page.broadcastMessage("GetNumber");
  const eng::Label& label = *award.getComponent<eng::Label>();
  EXPECT_EQ(label.text, "0");

  int arriveFrames = 0;
  // Watches the position and not endedAnimation, which stays false on arrival while the count
  // runs.
  while (at(coins) != glm::vec2(0, 100) && arriveFrames < 100) {
    frames(1);
    ++arriveFrames;
  }
  // 2000 units at 5000 a second take 0.4 s, or 24 frames; two frames either way are allowed.
  EXPECT_NEAR(arriveFrames * kFrame, 0.4f, 2 * kFrame);
  EXPECT_TRUE(counter.actNow) << "arriving starts the count";
  EXPECT_FALSE(coins.endedAnimation) << "the counter, not the arrival, ends a panel with a count";
  EXPECT_EQ(at(scores), glm::vec2(2000, -100));

  int countFrames = 0;
  while (!coins.endedAnimation && countFrames < 200) {
    // Checked before every frame of the count, so even a brief early start of the scores panel
    // would be caught.
    EXPECT_EQ(at(scores), glm::vec2(2000, -100)) << "moved while the count was at " << label.text;
    frames(1);
    ++countFrames;
  }
  // 1250 counted in 1.25 s is a rate of 1000 a second, or about 75 frames, well inside the loop's
  // limit of 200.
  EXPECT_NEAR(countFrames * kFrame, 1.25f, 3 * kFrame);
  EXPECT_EQ(label.text, "1250");

  frames(1);
  EXPECT_LT(at(scores).x, 2000.0f) << "starts the frame after the count ends";
  runUntilEnded(scores);
  EXPECT_EQ(at(scores), glm::vec2(0, -100));
}

TEST_F(SlidePanelTest, SoundIsStoppedOnArrivalOnlyWithPlaySound) {
  for (bool playSound : {true, false}) {
    SCOPED_TRACE(playSound ? "playSound" : "no playSound");
    auto& object = unborn("Panel");
    auto& slide = panel(object, {0, 0}, From::Left);
    slide.playSound = playSound;
    live(object);
    frames(1);
    EXPECT_EQ(soundCount(), 0u) << "silent until it slides";
    slide.Animate();
    frames(1);
    ASSERT_NE(slideSound(), nullptr) << "a sound named after its clip under the main camera";
    EXPECT_TRUE(slideSound()->isPlaying());
    EXPECT_FLOAT_EQ(slideSound()->spatialBlend(), 0.0f);
    runUntilEnded(slide);
    ASSERT_NE(slideSound(), nullptr);
    // The slide takes 0.4 s and the clip lasts 0.5 s, so a sound that was not stopped still has
    // about 0.1 s to play at this point.
    EXPECT_EQ(slideSound()->isPlaying(), !playSound);
    EXPECT_EQ(soundCount(), 1u) << "one sound for the whole slide";
    // Another half second on top of the slide takes the test past the clip's length. The removal
    // is expected in both cases, also for the sound that was stopped early.
    frames(int(uibtest::kSlideClipSeconds / kFrame));
    EXPECT_EQ(slideSound(), nullptr) << "the sound removes itself once its clip has played";
    scene().destroy(object);
    frames(1);
  }
}

TEST_F(SlidePanelTest, SoundIsMadeAgainWhileAPanelWaitsForItsCount) {
  auto& object = unborn("Panel");
  auto& slide = panel(object, {0, 0}, From::Left);
  auto& label = unborn("Value", &object);
  label.addComponent<eng::Label>().setText("2500");  // 2.5 s of counting, longer than the clip
  label.addComponent<Vexa_CountAnimation>();
  live(object);
  frames(1);
  object.broadcastMessage("Animate");
  object.broadcastMessage("GetNumber");
  frames(1);
  // A Ref turns false once its component is destroyed, so it can be tested after the sound has
  // gone, which a raw pointer could not.
  eng::Ref<eng::AudioSource> first(slideSound());
  ASSERT_TRUE(first);
  // 0.7 s is after the arrival at 0.4 s and the clip's end at 0.5 s, but long before the count of
  // 2.5 s is over.
  frames(int((uibtest::kSlideClipSeconds + 0.2f) / kFrame));
  ASSERT_FALSE(slide.endedAnimation);
  EXPECT_FALSE(first) << "the first sound has played out";
  ASSERT_NE(slideSound(), nullptr) << "made anew after the first one played out";
  EXPECT_FALSE(slideSound()->isPlaying()) << "and stopped in the same frame, the panel having arrived";
}

TEST_F(SlidePanelTest, ActWhenEnabledSlidesInEachTimeAndStaysEnabled) {
  auto& object = unborn("Panel");
  auto& slide = panel(object, {50, 0}, From::Right);
  slide.actWhenEnabled = true;
  live(object);
  // No Animate call was made and no frame has run: coming to life is enough to set the flag.
  EXPECT_TRUE(slide.actNow) << "enabling starts the slide";
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    frames(1);
    EXPECT_GT(at(slide).x, 50.0f);
    runUntilEnded(slide);
    EXPECT_EQ(at(slide), glm::vec2(50, 0));
    // Unlike a panel that slides once, this one must stay enabled, or switching its object on
    // again would not start another slide.
    EXPECT_TRUE(slide.enabled());
    // Off and on again has to put the panel back at its side at once; the checks below run before
    // the next frame.
    object.setActive(false);
    object.setActive(true);
    EXPECT_EQ(at(slide), glm::vec2(2000, 0));
    EXPECT_FALSE(slide.endedAnimation);
  }
}

TEST_F(SlidePanelTest, OnceEndedLaterAnimateMessagesDoNothing) {
  auto& slide = livePanel("Panel", {0, 0}, From::Top);
  frames(1);
  slide.Animate();
  runUntilEnded(slide);
  // Moved away from rest so that a second slide would show. From the top it takes only 0.1 s, and
  // the 30 frames below give it 0.5 s to happen.
  slide.getRect->anchoredPosition = {0, 300};  // a layout change after the slide
  slide.gameObject().broadcastMessage("Animate");
  frames(30);
  EXPECT_EQ(at(slide), glm::vec2(0, 300));
}

TEST_F(SlidePanelTest, BadPanelFieldsAreNamedWithTheirFile) {
  struct Case {
    const char* fields;
    const char* pointer;
  };
  // The pointers say components/1 because the RectTransform comes first in the list. "Bottom" is
  // refused as a side: the enumerator used above is spelled Buttom.
  const Case cases[] = {
      {R"("speed": 0)", "/objects/0/components/1/speed"},
      {R"("speed": -5000)", "/objects/0/components/1/speed"},
      {R"("slideFrom": "Bottom")", "/objects/0/components/1/slideFrom"},
      {R"("playWhenThisEnds": "Nowhere")", "/objects/0/components/1/playWhenThisEnds"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fields);
    // Replaces the fixture's empty scene, which is entry 0 of its build list, so loadSceneNow(0)
    // reads this text.
    write("scenes/empty.json", std::string(R"({"objects":[{"name":"Panel","components":[{"type":"RectTransform"},)") +
                                   R"({"type":"Vexa_ButtonSlideAnimation",)" + c.fields + "}]}]}");
    try {
      engine().loadSceneNow(0);
      // Reached only when the load did not throw, which has to count as a failure.
      ADD_FAILURE() << "loaded";
    } catch (const eng::ContentError& e) {
      EXPECT_EQ(e.file(), "scenes/empty.json");
      EXPECT_EQ(e.pointer(), c.pointer) << e.what();
    }
  }
}

}  // namespace
