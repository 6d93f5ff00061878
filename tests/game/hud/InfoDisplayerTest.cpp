/*
 * Checks the message popups: ShowInfo() opens the panel for its message type and starts a timer of
 * about three seconds. The fixture builds three hidden panels with a text each and hands them to
 * the component. The tests then step game time to see which panels are open, since a timer closes
 * all of them and not just its own.
 */
#include "UiEffectsFixture.h"

#include "race/Vexa_InfoDisplayer.h"

namespace hudtest {
namespace {

class InfoDisplayer : public UiEffectsFixture {
 protected:
  void SetUp() override {
    UiEffectsFixture::SetUp();
    eng::GameObject& root = uiObject("Popups");
    popups = &root.addComponent<Vexa_InfoDisplayer>();
    // The tuples hold pointers to the component's own references, so that reset() in the loop
    // fills in its fields and not copies of them.
    for (auto [panel, text, name] : {std::tuple{&popups->notEnoughMoney, &popups->notEnoughMoneyDescText, "NotEnoughMoney"},
                                     std::tuple{&popups->reward, &popups->rewardDescText, "Reward"},
                                     std::tuple{&popups->info, &popups->infoDescText, "Info"}}) {
      eng::GameObject& p = uiObject(name, &root);
      p.setActive(false);
      panel->reset(&p);
      text->reset(&labelOn(uiObject("Text", &p), ""));
    }
  }
  bool shown(const eng::Ref<eng::GameObject>& panel) const { return panel->activeSelf(); }
  // Rounds to the nearest whole frame, so 3.1 s gives 186 frames even if the float product falls
  // just short.
  void seconds(float s) { frames(int(std::lround(s * 60))); }
  Vexa_InfoDisplayer* popups = nullptr;
};

TEST_F(InfoDisplayer, TheFirstTimerClosesEveryPanelEvenOfALaterMessage) {
  popups->ShowInfo("", "Not enough coins", Vexa_InfoDisplayer::InfoType::NotEnoughMoney);
  EXPECT_TRUE(shown(popups->notEnoughMoney));
  EXPECT_EQ(popups->notEnoughMoneyDescText->text, "Not enough coins");
  seconds(2);
  popups->ShowInfo("", "Reward!", Vexa_InfoDisplayer::InfoType::Rewarded);
  seconds(0.9f);
  EXPECT_TRUE(shown(popups->reward));
  // 2 + 0.9 s was still inside the first timer; this brings the total to 3.1 s, just past it.
  seconds(0.2f);
  EXPECT_FALSE(shown(popups->notEnoughMoney));
  EXPECT_FALSE(shown(popups->reward)) << "closed by the first call's timer, one second after it was shown";
}

TEST_F(InfoDisplayer, CloseInfoClosesOnlyTheNotEnoughMoneyPanel) {
  popups->ShowInfo("", "Not enough coins", Vexa_InfoDisplayer::InfoType::NotEnoughMoney);
  popups->ShowInfo("", "You got 100 coins", Vexa_InfoDisplayer::InfoType::Rewarded);
  popups->CloseInfo();
  EXPECT_FALSE(shown(popups->notEnoughMoney));
  EXPECT_TRUE(shown(popups->reward));
  // CloseInfo() left the reward panel open, so it is a timer that closes it here.
  seconds(3.1f);
  EXPECT_FALSE(shown(popups->reward));
}

TEST_F(InfoDisplayer, TheTimerRunsOnGameTimeAndStandsStillWhilePaused) {
  popups->ShowInfo("", "Not enough diamonds", Vexa_InfoDisplayer::InfoType::NotEnoughMoney);
  engine().time().setTimeScale(0);
  seconds(5);
  EXPECT_TRUE(shown(popups->notEnoughMoney));
  engine().time().setTimeScale(1);
  seconds(3.1f);
  EXPECT_FALSE(shown(popups->notEnoughMoney));
}

}  // namespace
}  // namespace hudtest
