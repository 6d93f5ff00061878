// The triggers that win and lose a level: the dead zone's count, the finish and the bay, an
// obstacle, and lap gates handing over to each other.
#include "MissionFixture.h"
#include "engine/core/Collision.h"
#include "engine/ui/Label.h"
#include "missions/DeadZone.h"
#include "missions/ObjectCollision.h"
#include "missions/ParkingZone.h"
#include "missions/RoadTrigger.h"

namespace missiontest {
namespace {

// Wires a dead zone to three panels in the level at index 2, so a win is expected to store 3. Win
// and lose start hidden and the HUD starts shown, which makes each change of state visible to the
// tests.
class DeadZoneTest : public MissionTest {
 protected:
  void SetUp() override {
    MissionTest::SetUp();
    enterLevel(2);
    win = &panel("Win", false);
    lose = &panel("Lose", false);
    hud = &panel("HUD", true);
    zoneObject = &scene().createObject("Pit");
    zone = &zoneObject->addComponent<DeadZone>();
    zone->WinPanel.reset(win);
    zone->LosePanel.reset(lose);
    zone->HUD_Panel.reset(hud);
  }
  eng::GameObject *win = nullptr, *lose = nullptr, *hud = nullptr, *zoneObject = nullptr;
  DeadZone* zone = nullptr;
};

TEST_F(DeadZoneTest, SecondEnemyOfTwoWinsUnlocksAndRemovesTheZone) {
  // The count goes from 2 to 1 on the first enemy, which changes nothing else. The second enemy
  // brings it to 0 and wins.
  zone->CounterEnemyDeath = 2;
  zone->onTriggerEnter(tagged("Enemy"));
  EXPECT_EQ(zone->CounterEnemyDeath, 1);
  EXPECT_FALSE(win->activeSelf());
  EXPECT_TRUE(hud->activeSelf());
  EXPECT_FALSE(zoneObject->isDestroyed());
  EXPECT_FALSE(prefs.hasKey("levels"));

  zone->onTriggerEnter(tagged("Enemy"));
  EXPECT_TRUE(win->activeSelf());
  EXPECT_FALSE(hud->activeSelf());
  EXPECT_FALSE(lose->activeSelf());
  // No frame has run since the trigger, so the object is marked as destroyed but can still be
  // asked.
  EXPECT_TRUE(zoneObject->isDestroyed());
  EXPECT_EQ(prefs.getInt("levels"), 3);
}

// The count is lowered before it is tested, and anything at or below zero wins. Starting from 0 it
// becomes -1 and the level is won, so a test for exactly zero would break this case.
TEST_F(DeadZoneTest, ZeroInTheSceneWinsOnTheFirstEnemy) {
  zone->CounterEnemyDeath = 0;
  zone->onTriggerEnter(tagged("Enemy"));
  EXPECT_EQ(zone->CounterEnemyDeath, -1);
  EXPECT_TRUE(win->activeSelf());
  EXPECT_EQ(prefs.getInt("levels"), 3);
}

// Two enemies take the count from 3 to 1, one short of a win. The player then loses whatever the
// count says, and a loss must not write the unlock key.
TEST_F(DeadZoneTest, PlayerFallingInLosesEvenAfterEnemiesWereCounted) {
  zone->CounterEnemyDeath = 3;
  zone->onTriggerEnter(tagged("Enemy"));
  zone->onTriggerEnter(tagged("Enemy"));
  zone->onTriggerEnter(tagged("Player"));
  EXPECT_TRUE(lose->activeSelf());
  EXPECT_FALSE(win->activeSelf());
  EXPECT_FALSE(hud->activeSelf());
  EXPECT_TRUE(zoneObject->isDestroyed());
  EXPECT_FALSE(prefs.hasKey("levels"));
}

TEST_F(DeadZoneTest, OtherTagsPassUnnoticed) {
  zone->CounterEnemyDeath = 1;
  zone->onTriggerEnter(tagged("Untagged"));
  EXPECT_EQ(zone->CounterEnemyDeath, 1);
  EXPECT_FALSE(win->activeSelf());
  EXPECT_FALSE(lose->activeSelf());
}

// A bay: the cones go at once, the bay a second later, and the level opens.
TEST_F(MissionTest, ParkingInTheBayWins) {
  enterLevel(1);
  eng::GameObject& win = panel("Win", false);
  eng::GameObject& hud = panel("HUD", true);
  eng::GameObject& cones = panel("Konus", true);
  eng::GameObject& bay = scene().createObject("Bay");
  auto& zone = bay.addComponent<ParkingZone>();
  zone.WinPanel.reset(&win);
  zone.HUD_Panel.reset(&hud);
  zone.Konus.reset(&cones);
  // An enemy in the bay must not win. This runs before the player enters, while the win panel is
  // still hidden.
  zone.onTriggerEnter(tagged("Enemy"));
  EXPECT_FALSE(win.activeSelf());
  zone.onTriggerEnter(tagged("Player"));
  EXPECT_TRUE(win.activeSelf());
  EXPECT_FALSE(hud.activeSelf());
  EXPECT_FALSE(cones.activeSelf());
  EXPECT_EQ(prefs.getInt("levels"), 2);
  // The reference is taken after the win, when the bay is already due to go but still exists. 45
  // frames of 0.02 s make 0.9 s, and ten more make 1.1 s, one on each side of the one second
  // delay.
  eng::Ref<eng::GameObject> held(&bay);
  frames(45);
  EXPECT_TRUE(held) << "the bay stays for a second";
  frames(10);
  EXPECT_FALSE(held);
}

TEST_F(MissionTest, TouchingAnObstacleLosesWithoutReleasingTheCar) {
  enterLevel(1);
  eng::GameObject& lose = panel("Lose", false);
  eng::GameObject& hud = panel("HUD", true);
  eng::GameObject& finish = panel("Finish", true);
  auto& block = scene().createObject("Block").addComponent<ObjectCollision>();
  block.LoserPanel.reset(&lose);
  // Whatever object is assigned here is hidden on a loss, which the check on finish below relies
  // on.
  block.RoadTrigger.reset(&finish);
  block.HUD.reset(&hud);

  // The collision is filled in by hand with nothing but the other object, which is all the rule
  // needs. An untagged prop must not lose the level.
  eng::Collision prop;
  prop.gameObject = &panel("Cone", true);
  block.onCollision(prop);
  EXPECT_FALSE(lose.activeSelf());

  // The rule looks at the object carrying the other side's body (the car), not at the collider.
  eng::Collision car;
  car.gameObject = &panel("Car", true);
  car.gameObject->tag = "Player";
  block.onCollision(car);
  EXPECT_TRUE(lose.activeSelf());
  EXPECT_FALSE(hud.activeSelf());
  EXPECT_FALSE(finish.activeSelf());
  EXPECT_FALSE(prefs.hasKey("levels"));
}

// Two gates in a ring: A shows the laps and finishes, B only hands over.
class LapTest : public MissionTest {
 protected:
  void SetUp() override {
    MissionTest::SetUp();
    enterLevel(3);
    win = &panel("Win", false);
    hud = &panel("HUD", true);
    finishLine = &panel("FinishLine", true);
    lapText = &panel("LapText", true).addComponent<eng::Label>();
    lapText->text = "laps";
    gateA = &scene().createObject("GateA");
    gateB = &scene().createObject("GateB");
    a = &gateA->addComponent<RoadTrigger>();
    b = &gateB->addComponent<RoadTrigger>();
    a->otherTrigger.reset(gateB);
    b->otherTrigger.reset(gateA);
    a->CircleCountMod = true;
    // The count starts at 1 because the first lap is already under way, so A has to be passed
    // twice to reach 3 and once more to finish.
    a->CircleCounter = 1;
    a->CircleCounterAll = 3;
    a->CircleCountText.reset(lapText);
    a->FinishPanel.reset(win);
    a->HUD.reset(hud);
    a->Finish.reset(finishLine);
    a->UnlockLevelMod = true;
    a->MoneyRewardMod = true;
    a->MoneyReward = 250;
    // B counts its passes as well, so its total is set far beyond the few passes of a test.
    // Otherwise it could finish the race itself.
    b->CircleCounterAll = 1000;
    // With A hidden, B is the first gate the car meets and the passes run B, A, B, A, B, A.
    gateA->setActive(false);
  }
  // The car passing through whichever gate is showing.
  void pass() {
    // The gate is picked before the trigger runs, because passing it hides that gate and shows the
    // other.
    RoadTrigger* gate = gateA->activeSelf() ? a : b;
    gate->onTriggerEnter(tagged("Player"));
  }
  eng::GameObject *win = nullptr, *hud = nullptr, *finishLine = nullptr, *gateA = nullptr, *gateB = nullptr;
  eng::Label* lapText = nullptr;
  RoadTrigger *a = nullptr, *b = nullptr;
};

TEST_F(LapTest, GatesHandOverAndTheThirdLapFinishes) {
  a->CircleCount();
  EXPECT_EQ(lapText->text, "1/3");
  // One entry for each of the first five passes. The text changes only at A, so the second pass
  // turns 1/3 into 2/3 and the fourth turns 2/3 into 3/3, while passes through B leave it alone.
  const char* expected[] = {"1/3", "2/3", "2/3", "3/3", "3/3"};
  for (const char* text : expected) {
    pass();
    EXPECT_EQ(lapText->text, text);
    EXPECT_NE(gateA->activeSelf(), gateB->activeSelf()) << "exactly one gate shows";
    EXPECT_FALSE(win->activeSelf());
  }
  // The balance is read just before the last pass, so the prize is checked as a difference of 250
  // whatever the profile held before.
  int coins = Vexa_API::GetCurrency();
  pass();  // the sixth gate: A with its count at the total
  EXPECT_TRUE(win->activeSelf());
  EXPECT_FALSE(hud->activeSelf());
  EXPECT_FALSE(finishLine->activeSelf());
  EXPECT_FALSE(gateA->activeSelf());
  // Both gates stay hidden after the finish, so the usual hand-over must not show B again.
  EXPECT_FALSE(gateB->activeSelf());
  EXPECT_EQ(prefs.getInt("levels"), 4);
  EXPECT_EQ(Vexa_API::GetCurrency(), coins + 250);
}

TEST_F(LapTest, LapTextOffStillCountsAndFinishes) {
  a->CircleCountMod = false;
  for (int i = 0; i < 6; ++i) pass();
  EXPECT_EQ(lapText->text, "laps");
  // The finishing pass tests the count against the total without raising it, so it stays at 3 and
  // does not become 4.
  EXPECT_EQ(a->CircleCounter, 3);
  EXPECT_TRUE(win->activeSelf());
}

TEST_F(LapTest, TheLevelIsUnlockedBeforeThePrizeIsPaid) {
  int levelsWhenPaid = -1;
  // The handler reads the store at the moment the coins change. Seeing 4 there proves the order,
  // which a check after the last pass could not.
  eng::Subscription paid(Vexa_API::OnPlayerCoinsChanged, [&] { levelsWhenPaid = prefs.getInt("levels", -1); });
  for (int i = 0; i < 6; ++i) pass();
  EXPECT_EQ(levelsWhenPaid, 4);
}

// B is the visible gate at the start. An enemy must neither swap the gates nor raise B's count
// from 0.
TEST_F(LapTest, OnlyThePlayerCounts) {
  b->onTriggerEnter(tagged("Enemy"));
  EXPECT_TRUE(gateB->activeSelf());
  EXPECT_FALSE(gateA->activeSelf());
  EXPECT_EQ(b->CircleCounter, 0);
}

}  // namespace
}  // namespace missiontest
