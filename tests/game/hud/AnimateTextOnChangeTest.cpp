/*
 * Checks how a label reacts when its text is replaced: a tint, a turn to red when the figure
 * drops, a shake and the fade back. The tests build a label with watched(), set the effect's
 * switches, replace the text and compare colour and position. Except where the opening second is
 * itself under test, they first run past it, because changes made during it show no effect.
 */
#include "UiEffectsFixture.h"

#include "engine/anim/AnimationPlayer.h"
#include "ui/Vexa_AnimateTextOnChange.h"

#include <cmath>

namespace hudtest {
namespace {

const glm::vec4 kWhite(1.0f), kRed(1, 0, 0, 1), kGold(1, 0.8f, 0.2f, 1);

class AnimateTextOnChange : public UiEffectsFixture {
 protected:
  // A second call points label at the new object, so change() then acts on that one. The animation
  // player goes on first, so it is already there when the effect is added.
  Vexa_AnimateTextOnChange& watched(const std::string& text, bool withAnimation = false) {
    eng::GameObject& o = uiObject("Figure");
    label = &labelOn(o, text);
    label->color = kWhite;
    if (withAnimation) o.addComponent<eng::AnimationPlayer>();
    return o.addComponent<Vexa_AnimateTextOnChange>();
  }
  // 61 frames at 60 a second make about 1.02 s, just beyond the quiet opening second.
  void pastTheFirstSecond() { frames(61); }
  void change(const std::string& text) {
    label->setText(text);
    frames(1);
  }
  eng::Label* label = nullptr;
};

struct RedCase {
  const char* before;
  const char* after;
  bool red;
};

TEST_F(AnimateTextOnChange, ANumberGoingDownTurnsRedAndNothingElseDoes) {
  // Text that is no number ranks below 5. The comma must not cut 1,200 down to 1, or the drop to
  // 950 would read as a rise. "7 " differs from "7" as text but not in value, so it stays white.
  const RedCase cases[] = {{"120", "95", true}, {"95", "120", false}, {"abc", "5", false},
                           {"5", "abc", true},  {"1,200", "950", true}, {"7", "7 ", false}};
  auto& effect = watched("");
  effect.changeColorToRedOnLowerValue = true;
  effect.changeColorOnChange = true;  // the red test wins: the colour is never used
  effect.color = kGold;
  pastTheFirstSecond();
  for (const RedCase& c : cases) {
    change(c.before);
    // Setting the starting text can itself turn the label red, as going from 950 to 7 does, and
    // that tint would spoil the next check.
    label->color = kWhite;
    change(c.after);
    EXPECT_EQ(label->color, c.red ? kRed : kWhite) << c.before << " -> " << c.after;
  }
}

TEST_F(AnimateTextOnChange, InTheFirstSecondOnlyTheDefaultColourIsTaken) {
  auto& effect = watched("10", true);
  effect.changeColorOnChange = true;
  effect.color = kGold;
  effect.shake = true;
  frames(1);
  // Set after a frame has run, so the defColor check below fails if the default is taken just once
  // at the start.
  label->color = glm::vec4(0.2f, 0.4f, 0.6f, 1);  // set up by other code early on
  change("11");
  EXPECT_EQ(label->color, glm::vec4(0.2f, 0.4f, 0.6f, 1));
  EXPECT_FALSE(label->gameObject().getComponent<eng::AnimationPlayer>()->isPlaying());
  EXPECT_EQ(effect.oldText, "11");
  EXPECT_EQ(effect.defColor, glm::vec4(0.2f, 0.4f, 0.6f, 1));
  EXPECT_EQ(label->gameObject().localPosition(), glm::vec3(0.0f));
}

TEST_F(AnimateTextOnChange, ATintFadesBackOnlyWithAnAnimationPlayerAndNotWhenPermanent) {
  for (bool withAnimation : {true, false}) {
    auto& effect = watched("1", withAnimation);
    effect.changeColorOnChange = true;
    effect.color = kGold;
    pastTheFirstSecond();
    change("2");
    EXPECT_EQ(label->color, kGold);
    frames(60);
    // Blue has the furthest to go, from gold's 0.2 back to 1, so it tells whether the fade has
    // finished.
    if (withAnimation)
      EXPECT_NEAR(label->color.b, 1.0f, 1e-3f) << "faded back to white";
    else
      EXPECT_EQ(label->color, kGold) << "without an animation player the tint stays";
    label->gameObject().setActive(false);
  }
}

TEST_F(AnimateTextOnChange, AShakeStaysWithinHalfItsRangeAndSnapsBackExactly) {
  auto& effect = watched("1");
  effect.shake = true;
  pastTheFirstSecond();
  glm::vec3 rest = label->gameObject().localPosition();
  // Set without change(), whose own frame would escape the count of shaking frames below.
  label->setText("2");
  float furthest = 0;
  int shakingFrames = 0;
  for (int i = 0; i < 30; ++i) {
    frames(1);
    glm::vec3 offset = label->gameObject().localPosition() - rest;
    furthest = std::max({furthest, std::abs(offset.x), std::abs(offset.y), std::abs(offset.z)});
    if (offset != glm::vec3(0.0f)) ++shakingFrames;
  }
  EXPECT_GT(furthest, 1.0f);
  EXPECT_LE(furthest, 10.0f);
  EXPECT_NEAR(shakingFrames, 6, 1) << "about 0.1 s at 60 frames a second";
  EXPECT_EQ(label->gameObject().localPosition(), rest);
}

TEST_F(AnimateTextOnChange, WithShakeOnColourChangeEveryFrameOfAFadeShakesAgain) {
  auto& effect = watched("1", true);
  effect.changeColorOnChange = true;
  effect.color = kGold;
  effect.shakeOnColorChange = true;
  effect.damageTime = 10;  // long shakes, so that the ones started are still running
  pastTheFirstSecond();
  change("2");
  frames(5);
  EXPECT_NE(label->gameObject().localPosition(), glm::vec3(0.0f));
  EXPECT_LT(glm::distance(label->color, kWhite), glm::distance(kGold, kWhite));
}

}  // namespace
}  // namespace hudtest
