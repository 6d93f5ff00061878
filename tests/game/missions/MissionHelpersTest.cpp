// The small mission helpers: rewards, repair, respawn, timed removal and the hidden pointer.
#include "MissionFixture.h"
#include "engine/input/Input.h"
#include "missions/DestroyObject.h"
#include "missions/HideCursor.h"
#include "missions/RepairCar.h"
#include "missions/RespawnZone.h"
#include "missions/RewardMoney.h"
#include "vehicle/VehicleManager.h"

namespace missiontest {
namespace {

// The profile starts from the fixture's settings with 1000 coins and 5 diamonds, so the prize
// leaves 1000 + 100 = 1100 and 5 + 0 = 5. A single Reward call raises the change event twice, even
// though the diamond part is zero.
TEST_F(MissionTest, RewardPaysCoinsThenDiamondsAndWritesBothKeys) {
  enterLevel(1);
  auto& reward = scene().createObject("Prize").addComponent<RewardMoney>();
  reward.MoneyReward = 100;
  reward.DiamondReward = 0;
  int raised = 0;
  eng::Subscription changed(Vexa_API::OnPlayerCoinsChanged, [&] { ++raised; });
  reward.Reward();
  EXPECT_EQ(prefs.getInt("Currency"), 1100);
  EXPECT_TRUE(prefs.hasKey("Diamond")) << "0 diamonds are still written";
  EXPECT_EQ(prefs.getInt("Diamond"), 5);
  EXPECT_EQ(raised, 2);
}

TEST_F(MissionTest, RepairWithoutAPlayerCarDoesNothing) {
  enterLevel(1);
  // The player vehicle is static state that can outlive a test, so it is released first to make
  // sure that none is set.
  veh::VehicleManager::releasePlayerVehicle();
  scene().createObject("Repair").addComponent<RepairCar>().RepairCars();
  EXPECT_EQ(veh::VehicleManager::activePlayerVehicle(), nullptr);
  EXPECT_TRUE(logged("no player car to repair"));
}

TEST_F(MissionTest, RespawnPutsOnlyThePlayerBackOnItsPoint) {
  enterLevel(1);
  eng::GameObject& point = scene().createObject("Checkpoint");
  point.setPosition({5, 6, 7});
  auto& net = scene().createObject("Net").addComponent<RespawnZone>();
  net.RespawnPoint.reset(&point);
  // The enemy enters first and must keep its place. The player, fallen to a height of -3, is then
  // moved to the checkpoint's exact position.
  eng::Collider& enemy = tagged("Enemy");
  enemy.gameObject().setPosition({1, 0, 1});
  net.onTriggerEnter(enemy);
  EXPECT_EQ(enemy.gameObject().position(), glm::vec3(1, 0, 1));
  eng::Collider& car = tagged("Player");
  car.gameObject().setPosition({50, -3, 80});
  net.onTriggerEnter(car);
  EXPECT_EQ(car.gameObject().position(), glm::vec3(5, 6, 7));
}

TEST_F(MissionTest, DestroyObjectRemovesItsObjectAfterItsTime) {
  enterLevel(1);
  eng::GameObject& smoke = scene().createObject("Smoke");
  smoke.addComponent<DestroyObject>().DestroyTime = 2;
  // A Ref turns false once its object is destroyed, where a plain pointer would dangle.
  eng::Ref<eng::GameObject> held(&smoke);
  // 95 frames of 0.02 s make 1.9 s, just short of the 2 s limit. Ten more make 2.1 s, so neither
  // check sits on the exact moment of removal.
  frames(95);
  EXPECT_TRUE(held);
  frames(10);
  EXPECT_FALSE(held);
}

// The pointer comes back when the scene that hid it goes, so the next menu can be used.
TEST_F(MissionTest, HiddenPointerIsGivenBackWhenTheSceneGoes) {
  enterLevel(1);
  scene().createObject("Cursor").addComponent<HideCursor>();
  frames(1);
  EXPECT_TRUE(engine().input().pointerLocked);
  EXPECT_FALSE(engine().input().pointerVisible);
  // The pointer is checked straight after the load with no frame in between, so it must be given
  // back while the old scene is torn down.
  engine().loadSceneNow(0);
  EXPECT_FALSE(engine().input().pointerLocked);
  EXPECT_TRUE(engine().input().pointerVisible);
}

}  // namespace
}  // namespace missiontest
