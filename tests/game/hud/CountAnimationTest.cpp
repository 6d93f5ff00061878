/*
 * Checks a label that counts up from 0 to the figure it first showed. The order matters: the
 * GetNumber message reads the figure as the goal and sets the text to "0", Count() starts the run,
 * and the frames after that advance it until endedAnimation is set.
 */
#include "UiEffectsFixture.h"

#include "ui/Vexa_ButtonSlideAnimation.h"
#include "ui/Vexa_CountAnimation.h"

namespace hudtest {
namespace {

class CountAnimation : public UiEffectsFixture {
 protected:
  // A results panel with a counting label inside, as the results page has.
  Vexa_CountAnimation& counterShowing(const std::string& figure) {
    panel_ = &uiObject("Panel");
    slide = &panel_->addComponent<Vexa_ButtonSlideAnimation>();
    eng::GameObject& figureObject = uiObject("Figure", panel_);
    label = &labelOn(figureObject, figure);
    return figureObject.addComponent<Vexa_CountAnimation>();
  }
  // Sent to the panel, the message reaches the counter on the child object below it.
  void primeAsTheResultsPageDoes() { panel_->broadcastMessage("GetNumber"); }

  Vexa_ButtonSlideAnimation* slide = nullptr;
  eng::Label* label = nullptr;

 private:
  eng::GameObject* panel_ = nullptr;
};

TEST_F(CountAnimation, CountsTo1250InAboutASecondAndAQuarterOfRealTimeWhileTheGameIsPaused) {
  Vexa_CountAnimation& counter = counterShowing("1,250");
  engine().time().setTimeScale(0);
  primeAsTheResultsPageDoes();
  EXPECT_EQ(label->text, "0");
  counter.Count();
  frames(30);  // half a second
  // 500 after half a second means 1000 a second, so 1250 takes 1.25 s, or 75 frames. The check
  // further down allows a frame and a half either way.
  EXPECT_EQ(label->text, "500");
  int framesToEnd = 30;
  // The limit of 200 frames makes a count that does not end fail the test instead of hanging it.
  while (!counter.endedAnimation && framesToEnd < 200) {
    frames(1);
    ++framesToEnd;
  }
  EXPECT_NEAR(framesToEnd / 60.0, 1.25, 1.5 / 60);
  EXPECT_EQ(label->text, "1250");
  EXPECT_FALSE(counter.enabled());
  EXPECT_TRUE(slide->endedAnimation) << "the panel it sits in is told the count is over";
}

TEST_F(CountAnimation, AGoalOfZeroEndsOnTheFirstCountingFrame) {
  Vexa_CountAnimation& counter = counterShowing("0");
  primeAsTheResultsPageDoes();
  counter.Count();
  frames(1);
  EXPECT_TRUE(counter.endedAnimation);
  EXPECT_EQ(label->text, "0");
}

TEST_F(CountAnimation, ALabelWithoutANumberKeepsItsTextAndSaysSo) {
  Vexa_CountAnimation& counter = counterShowing("Great race!");
  primeAsTheResultsPageDoes();
  EXPECT_EQ(label->text, "Great race!");
  // Text that is no number leaves the goal at 0 and logs a single error naming the object.
  EXPECT_EQ(counter.originalValue, 0.0f);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Figure"), std::string::npos) << errors[0];
}

TEST_F(CountAnimation, DoesNotCountBeforeItIsStarted) {
  Vexa_CountAnimation& counter = counterShowing("300");
  primeAsTheResultsPageDoes();
  frames(60);
  EXPECT_EQ(label->text, "0");
  EXPECT_FALSE(counter.endedAnimation);
}

}  // namespace
}  // namespace hudtest
