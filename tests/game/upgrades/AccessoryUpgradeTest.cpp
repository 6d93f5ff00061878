// Neon, sirens, decals and wheels on a real car: the ownership keys written by fitting a neon,
// decal slot keys read only at creation, wheel choices through the wheel exchange, and what a
// stored index that names nothing does.
#include "UpgradeFixture.h"
#include "upgrades/Vexa_VehicleUpgrade_Decal.h"
#include "upgrades/Vexa_VehicleUpgrade_DecalManager.h"
#include "upgrades/Vexa_VehicleUpgrade_NeonManager.h"
#include "upgrades/Vexa_VehicleUpgrade_SirenManager.h"
#include "upgrades/Vexa_VehicleUpgrade_WheelManager.h"
#include "vehicle/WheelCollider.h"
#include "vehicle/WheelExchange.h"

namespace upgradetest {
namespace {

// Each test sets stored keys first and spawns the car afterwards, since the car takes its choices
// from them. What a manager does is then read from the car's objects and from the recorded writes.
class Accessories : public UpgradeFixture {
 protected:
  // Names of the active children of a group, in child order. The group must exist on the car, as
  // the result of find is used unchecked.
  static std::vector<std::string> shown(eng::GameObject& car, const char* group) {
    std::vector<std::string> names;
    for (auto& child : car.find(group)->children())
      if (child->activeSelf()) names.push_back(child->name);
    return names;
  }
  static glm::vec4 decalColour(eng::GameObject& car, const char* slot) { return slotColour(car, slot); }
};

using Names = std::vector<std::string>;

TEST_F(Accessories, AFreshCarShowsNoNeonNoSirenEmptyDecalSlotsAndItsOwnWheels) {
  eng::GameObject& kart = spawn();
  EXPECT_EQ(shown(kart, "Neons"), Names{});
  EXPECT_EQ(shown(kart, "Sirens"), Names{});
  for (const char* slot : {"Decals/Left/Stripe/Sticker", "Decals/Right/Stripe/Sticker", "Decals/Hood/Sticker"})
    EXPECT_FLOAT_EQ(decalColour(kart, slot).a, 0) << slot << " shows the empty-slot material";
  // The exchange component appears only when a wheel is fitted, so its absence means the
  // template's own wheels.
  EXPECT_EQ(kart.getComponent<veh::WheelExchange>(), nullptr);
  // Merely showing a car must not store anything, not even defaults.
  EXPECT_TRUE(prefs.writes.empty());
}

TEST_F(Accessories, FittingNeon) {
  struct Case {
    int index;
    Names shown;
    const char* colourKey;  // null: none written
    int stored;
  } cases[] = {
      {3, {"Yellow"}, "KartNeon_Yellow", 3},
      {0, {"Red"}, "KartNeon_Red", 0},
      {5, {"White"}, "KartNeon_White", 5},
      {-1, {}, nullptr, -1},
      {6, {"Purple"}, nullptr, 6},  // a seventh light has no ownership key
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    // Replaced before the car is spawned, so neither a stored choice nor a recorded write of the
    // last case reaches this one.
    prefs = CountingPrefs{};
    eng::GameObject& kart = spawn();
    applier(kart).neonManager()->Upgrade(c.index);
    EXPECT_EQ(shown(kart, "Neons"), c.shown);
    EXPECT_EQ(prefs.getInt("KartSelectedNeon", -100), c.stored);
    std::vector<std::string> keys;
    // The selection key KartSelectedNeon does not contain "Neon_", so the filter leaves only the
    // ownership keys. Comparing the whole list below also catches a key written for a second
    // colour.
    for (auto& [key, count] : prefs.writes)
      if (key.find("Neon_") != std::string::npos) keys.push_back(key);
    EXPECT_EQ(keys, c.colourKey ? Names{c.colourKey} : Names{});
    // Shown again, the car shows what was stored.
    reshow(kart);
    // The seventh light has no ownership key, yet it comes back too: showing depends on the stored
    // index alone.
    EXPECT_EQ(shown(kart, "Neons"), c.shown);
    kart.scene().destroy(kart);
    frames(1);
  }
}

TEST_F(Accessories, NeonAndSirenIndicesThatNameNothing) {
  prefs.setInt("KartSelectedNeon", 12);
  prefs.setInt("KartSelectedSiren", -5);
  // Setting up the keys counts as writing, so the record is cleared to leave only what the car
  // does.
  prefs.writes.clear();
  eng::GameObject& kart = spawn();
  reshow(kart);
  EXPECT_EQ(shown(kart, "Neons"), Names{});
  EXPECT_EQ(shown(kart, "Sirens"), Names{});
  EXPECT_EQ(applier(kart).neonManager()->selectedIndex(), -1);
  // The car was shown twice, by spawning and by reshow, but the bad value may be reported only
  // once.
  EXPECT_EQ(errorsMentioning("\"KartSelectedNeon\" = 12"), 1);
  EXPECT_EQ(errorsMentioning("\"KartSelectedSiren\" = -5"), 1);
  // Fitting one that does not exist is refused: nothing shown, nothing stored.
  applier(kart).sirenManager()->Upgrade(2);
  // The lights run from 0 to 6 and the sirens from 0 to 1, so 7 and 2 are the first indices past
  // the end.
  applier(kart).neonManager()->Upgrade(7);
  EXPECT_EQ(shown(kart, "Sirens"), Names{});
  EXPECT_TRUE(prefs.writes.empty());
  EXPECT_EQ(prefs.getInt("KartSelectedNeon"), 12) << "never written back";
}

TEST_F(Accessories, FittingASirenShowsOnlyItAndStoresIt) {
  eng::GameObject& kart = spawn();
  applier(kart).sirenManager()->Upgrade(1);
  EXPECT_EQ(shown(kart, "Sirens"), Names{"Beacon"});
  EXPECT_EQ(prefs.getInt("KartSelectedSiren"), 1);
  applier(kart).sirenManager()->Upgrade(0);
  EXPECT_EQ(shown(kart, "Sirens"), Names{"Bar"});
  // -1 takes the siren off and is stored like any other choice; the default of 9 below proves the
  // key is there and not erased.
  applier(kart).sirenManager()->Upgrade(-1);
  EXPECT_EQ(shown(kart, "Sirens"), Names{});
  EXPECT_EQ(prefs.getInt("KartSelectedSiren", 9), -1);
}

TEST_F(Accessories, DecalSlots) {
  prefs.setInt("KartStripe", 2);  // shared by both slots named "Stripe"
  prefs.setInt("KartHood", 1);
  eng::GameObject& kart = spawn();
  // The materials are red, green and blue for 0, 1 and 2, so a stored 2 shows as blue on both
  // stripes.
  EXPECT_EQ(decalColour(kart, "Decals/Left/Stripe/Sticker"), glm::vec4(0, 0, 1, 1));
  EXPECT_EQ(decalColour(kart, "Decals/Right/Stripe/Sticker"), glm::vec4(0, 0, 1, 1));
  EXPECT_EQ(decalColour(kart, "Decals/Hood/Sticker"), glm::vec4(0, 1, 0, 1));

  auto* manager = applier(kart).decalManager();
  // selectedIndex picks the slot that SetDecalMaterial works on: 0 is the left stripe and 2 the
  // hood. It has to be set before each edit of another slot.
  manager->selectedIndex = 2;  // the hood
  manager->SetDecalMaterial(-1);
  EXPECT_FLOAT_EQ(decalColour(kart, "Decals/Hood/Sticker").a, 0);
  EXPECT_EQ(prefs.getInt("KartHood", 9), -1);
  EXPECT_EQ(decalColour(kart, "Decals/Left/Stripe/Sticker"), glm::vec4(0, 0, 1, 1)) << "other slots untouched";

  manager->selectedIndex = 0;
  manager->SetDecalMaterial(0);
  EXPECT_EQ(decalColour(kart, "Decals/Left/Stripe/Sticker"), glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(decalColour(kart, "Decals/Right/Stripe/Sticker"), glm::vec4(0, 0, 1, 1)) << "shown only on the slot edited";
  // Both stripes read this key when created, so the next car spawned would show red on both sides.
  EXPECT_EQ(prefs.getInt("KartStripe"), 0) << "but stored under the shared key";

  // Slots read their key only when created: a copy hidden and shown again keeps its look.
  prefs.setInt("KartHood", 0);
  reshow(kart);
  // The key now says 0, which is red, but the hood still has the empty look it was given by the -1
  // above.
  EXPECT_FLOAT_EQ(decalColour(kart, "Decals/Hood/Sticker").a, 0);
}

TEST_F(Accessories, DecalIndicesThatNameNothing) {
  prefs.setInt("KartHood", 3);  // three materials: 0 to 2
  prefs.writes.clear();
  eng::GameObject& kart = spawn();
  // An index out of range is not treated like -1: it leaves the template's material in place
  // instead of the empty one.
  EXPECT_EQ(decalColour(kart, "Decals/Hood/Sticker"), glm::vec4(0.2f, 0.4f, 0.6f, 1)) << "the template's own look";
  EXPECT_EQ(kart.find("Decals/Hood")->getComponent<Vexa_VehicleUpgrade_Decal>()->lastSelected, -1);
  EXPECT_EQ(errorsMentioning("\"KartHood\" = 3"), 1);
  auto* manager = applier(kart).decalManager();
  // First a missing slot with a valid material, then a valid slot with a missing material, so each
  // check is seen to refuse by itself.
  manager->selectedIndex = 5;
  manager->SetDecalMaterial(0);
  manager->selectedIndex = 2;
  manager->SetDecalMaterial(8);
  EXPECT_EQ(decalColour(kart, "Decals/Hood/Sticker"), glm::vec4(0.2f, 0.4f, 0.6f, 1));
  EXPECT_EQ(errorsMentioning("decal slot 5 does not exist"), 1);
  EXPECT_EQ(errorsMentioning("decal material 8 does not exist"), 1);
  EXPECT_TRUE(prefs.writes.empty());
}

TEST_F(Accessories, WheelChoices) {
  eng::GameObject& kart = spawn();
  auto* wheels = applier(kart).wheelManager();
  // Fitting the first wheel is what adds the exchange component to the car, so it is looked up
  // only after this.
  wheels->UpdateWheel(2);
  EXPECT_EQ(prefs.getInt("KartSelectedWheel"), 2);
  auto* exchange = kart.getComponent<veh::WheelExchange>();
  ASSERT_NE(exchange, nullptr);
  EXPECT_EQ(exchange->fittedTemplate(), "wheels/W2.json");
  // The template's wheels have a radius of 0.3, so 0.4 shows that the colliders changed along with
  // the look.
  EXPECT_NEAR(controller(kart).frontLeftWheel->radius, 0.4f, 1e-3f);
  // Only the car goes; the preferences stay, and the next copy has to find the 2 in them.
  kart.scene().destroy(kart);
  frames(1);

  // A new copy fits the stored wheel when it is enabled.
  eng::GameObject& again = spawn();
  ASSERT_NE(again.getComponent<veh::WheelExchange>(), nullptr);
  EXPECT_EQ(again.getComponent<veh::WheelExchange>()->fittedTemplate(), "wheels/W2.json");
  // A different corner from the first check, so fitting only the front left wheel would not pass.
  EXPECT_NEAR(controller(again).rearRightWheel->radius, 0.4f, 1e-3f);
}

TEST_F(Accessories, WheelIndicesThatNameNothing) {
  prefs.setInt("KartSelectedWheel", 3);
  prefs.writes.clear();
  eng::GameObject& kart = spawn();
  reshow(kart);
  EXPECT_EQ(kart.getComponent<veh::WheelExchange>(), nullptr) << "the template's wheels";
  EXPECT_FLOAT_EQ(controller(kart).frontLeftWheel->radius, 0.3f);
  EXPECT_EQ(errorsMentioning("\"KartSelectedWheel\" = 3"), 1);
  // Unlike neon, sirens and decals, where -1 means none, wheels have no empty choice, so -1 is
  // refused and nothing is stored.
  applier(kart).wheelManager()->UpdateWheel(-1);
  EXPECT_EQ(errorsMentioning("wheel -1 is not in the wheels asset"), 1);
  EXPECT_TRUE(prefs.writes.empty());
}

TEST_F(Accessories, TheApplierReachesEveryManagerAndFindsThemAgainOnceGone) {
  // Removed from the car's JSON before spawning, so the car is built without that group and its
  // manager comes back as null, not as an error.
  car["object"]["children"].erase(7);  // no sirens
  eng::GameObject& kart = spawn();
  Vexa_ModApplier& mods = applier(kart);
  EXPECT_NE(mods.upgradeManager(), nullptr);
  EXPECT_NE(mods.paintManager(), nullptr);
  EXPECT_NE(mods.wheelManager(), nullptr);
  EXPECT_NE(mods.decalManager(), nullptr);
  EXPECT_NE(mods.spoilerManager(), nullptr);
  EXPECT_NE(mods.neonManager(), nullptr);
  EXPECT_EQ(mods.sirenManager(), nullptr);
  EXPECT_EQ(kart.getComponent<Vexa_PlayerManager>()->modApplier(), &mods);

  Vexa_VehicleUpgrade_NeonManager* first = mods.neonManager();
  // Only the component is destroyed, and the group object stays to take a new one. No frame runs
  // before the lookup below, so the applier must notice at once that the manager it found earlier
  // is gone and search again.
  kart.scene().destroy(*first);
  auto& second = kart.find("Neons")->addComponent<Vexa_VehicleUpgrade_NeonManager>();
  EXPECT_EQ(mods.neonManager(), &second);
}

}  // namespace
}  // namespace upgradetest
