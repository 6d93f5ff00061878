// The shop on the game's own cars: the category buttons and level labels, and the colour,
// wheel, upgrade, neon, decal, siren and spoiler items, by calling what their buttons call.
#include "game/garage/GarageFixture.h"

#include "engine/ui/Button.h"
#include "garage/Vexa_ModApplier.h"
#include "garage/Vexa_UIModificationColor.h"
#include "garage/Vexa_UIModificationUpgrade.h"
#include "garage/Vexa_UIModificationWheel.h"
#include "garage/Vexa_UI_Neon.h"
#include "garage/Vexa_UI_RewardedAd.h"
#include "garage/Vexa_UI_SetDecal.h"
#include "garage/Vexa_UI_Siren.h"
#include "garage/Vexa_UI_Spoiler.h"
#include "profile/TypedPrefs.h"
#include "engine/render/MeshRenderer.h"
#include "upgrades/Vexa_VehicleUpgrade_Spoiler.h"
#include "upgrades/Vexa_VehicleUpgrade_SpoilerManager.h"
#include "upgrades/Vexa_VehicleUpgrade_UpgradeManager.h"
#include "vehicle/VehicleController.h"

using garagetest::GarageFixture;
using nlohmann::json;

namespace {
json itemObject(const std::string& name, json component) {
  json label = {{"name", "Badge"},
                {"components", {garagetest::rectFill(), {{"type", "Image"}}}},
                {"children", {{{"name", "Label"}, {"components", {garagetest::rectFill(), {{"type", "Label"}}}}}}}};
  json buy = {{"name", "Buy"}, {"components", {garagetest::rectFill(), {{"type", "Image"}}}}};
  return {{"name", name}, {"components", {garagetest::rectFill(), {{"type", "Image"}}, component}}, {"children", {label, buy}}};
}
}  // namespace

class ShopFixture : public GarageFixture {
 protected:
  // Hatchback (no sirens) and Muscle, both free; the shop with its category buttons.
  void loadShop() {
    useShippedCars({"Hatchback", "Muscle"});
    json shop = {{"type", "Vexa_ModHandler"}, {"speedUpgradeLevel", "Shop/SpeedLevel"}};
    json children = json::array();
    for (const char* n : {"bodyPaintButton", "rimButton", "upgradeButton", "decalsButton", "neonsButton", "spoilersButton", "sirensButton"}) {
      children.push_back({{"name", n}, {"components", {garagetest::rectFill(), {{"type", "Image"}}, {{"type", "Button"}}}}});
      shop[n] = std::string("Shop/") + n;
    }
    children.push_back({{"name", "SpeedLevel"}, {"components", {garagetest::rectFill(), {{"type", "Label"}, {"text", "?"}}}}});
    extraObjects.push_back({{"name", "Shop"}, {"components", json::array({shop})}, {"children", children}});
    extraObjects.push_back({{"name", "Items"}, {"children", items}});
    loadMenu();
    frames(2);
  }
  void addItem(const std::string& name, json component) { items.push_back(itemObject(name, std::move(component))); }
  template <class T>
  T& item(const std::string& name) {
    return *object("Items/" + name).getComponent<T>();
  }
  bool interactable(const std::string& button) { return object("Shop/" + button).getComponent<eng::Button>()->interactable; }

  json items = json::array();
};

TEST_F(ShopFixture, CategoryButtonsFollowTheShownCarsParts) {
  loadShop();
  EXPECT_FALSE(interactable("sirensButton"));  // the hatchback has no sirens
  for (const char* b : {"bodyPaintButton", "rimButton", "upgradeButton", "decalsButton", "neonsButton", "spoilersButton"})
    EXPECT_TRUE(interactable(b)) << b;
  EXPECT_EQ(text("Shop/SpeedLevel"), "0");
  menu().SelectNext();
  frames(1);
  EXPECT_TRUE(interactable("sirensButton"));
}

TEST_F(ShopFixture, ColourItemsSellOnceAndPaintEveryCar) {
  prefs.setInt("Currency", 620);
  addItem("Orange", {{"type", "Vexa_UIModificationColor"}, {"_pickedColor", "Orange"}, {"colorPrice", 0}});
  addItem("Blue", {{"type", "Vexa_UIModificationColor"}, {"_pickedColor", "Blue"}, {"colorPrice", 500}});
  addItem("Pink", {{"type", "Vexa_UIModificationColor"}, {"_pickedColor", "Pink"}, {"colorPrice", 500}});
  loadShop();
  // A free colour is unlocked from its first frame and paints on the first click, alpha 1.5 and all.
  EXPECT_EQ(text("Items/Orange"), "UNLOCKED");
  EXPECT_FALSE(object("Items/Orange/Badge").getComponent<eng::Image>()->enabled());
  item<Vexa_UIModificationColor>("Orange").OnClick();
  EXPECT_EQ(TypedPrefs::LoadColor("HatchbackBodyColor", glm::vec4(0)), glm::vec4(1, 0.5f, 0, 1.5f));
  // Buying does not paint; the next click does. The colour is then unlocked on the other car too.
  EXPECT_EQ(text("Items/Blue"), "500");
  item<Vexa_UIModificationColor>("Blue").OnClick();
  EXPECT_EQ(prefs.getInt("Currency", 0), 120);
  EXPECT_EQ(TypedPrefs::LoadColor("HatchbackBodyColor", glm::vec4(0)), glm::vec4(1, 0.5f, 0, 1.5f));
  frames(1);
  item<Vexa_UIModificationColor>("Blue").OnClick();
  EXPECT_EQ(TypedPrefs::LoadColor("HatchbackBodyColor", glm::vec4(0)), glm::vec4(0, 0, 1, 1));
  menu().SelectNext();
  frames(1);
  EXPECT_EQ(text("Items/Blue"), "UNLOCKED");
  // 120 coins for a 500-coin colour.
  item<Vexa_UIModificationColor>("Pink").OnClick();
  EXPECT_EQ(text("UI/PopupText"), "You have to earn 380 more coins to buy this color");
  EXPECT_FALSE(prefs.hasKey("OwnedColor8"));
  // Existence alone counts: a key holding 0 is owned.
  prefs.setInt("OwnedColor8", 0);
  frames(1);
  EXPECT_EQ(text("Items/Pink"), "UNLOCKED");
}

TEST_F(ShopFixture, WheelItemsBuyFirstAndFitAfter) {
  prefs.setInt("Currency", 3000);
  addItem("Sport", {{"type", "Vexa_UIModificationWheel"}, {"wheelIndex", 1}});   // 2500
  addItem("Gold", {{"type", "Vexa_UIModificationWheel"}, {"wheelIndex", 2}});    // 6000
  addItem("Classic", {{"type", "Vexa_UIModificationWheel"}, {"wheelIndex", 0}}); // free
  addItem("Missing", {{"type", "Vexa_UIModificationWheel"}, {"wheelIndex", 40}});
  loadShop();
  EXPECT_EQ(text("Items/Classic"), "UNLOCKED");
  EXPECT_EQ(text("Items/Sport"), "2500");
  item<Vexa_UIModificationWheel>("Sport").OnClick();
  EXPECT_EQ(prefs.getInt("Currency", 0), 500);
  EXPECT_FALSE(prefs.hasKey("HatchbackSelectedWheel"));  // bought, not fitted
  item<Vexa_UIModificationWheel>("Sport").OnClick();
  EXPECT_EQ(prefs.getInt("HatchbackSelectedWheel", -1), 1);
  EXPECT_EQ(prefs.getInt("Currency", 0), 500);  // fitting an owned wheel is free
  item<Vexa_UIModificationWheel>("Gold").OnClick();
  EXPECT_EQ(text("UI/PopupText"), "You have to earn 5500 more coins to buy this wheel");
  item<Vexa_UIModificationWheel>("Missing").OnClick();
  EXPECT_FALSE(prefs.hasKey("OwnedWheel40"));
  EXPECT_EQ(countLinesContaining("wheelIndex 40 is not in the SelectableWheels asset"), 1);
}

TEST_F(ShopFixture, UpgradeItemBuysLevelsUpToFive) {
  prefs.setInt("HatchbackEngineLevel", 4);
  prefs.setInt("Currency", 1000);
  addItem("Engine", {{"type", "Vexa_UIModificationUpgrade"}, {"upgradeClass", "Speed"}, {"upgradePrice", 1000},
                     {"priceLabel", "Items/Engine/Badge/Label"}});
  loadShop();
  auto& engine = item<Vexa_UIModificationUpgrade>("Engine");
  EXPECT_EQ(text("Items/Engine"), "1000");
  engine.OnClick();  // level 4 takes one more, and exactly the price leaves 0
  frames(1);
  EXPECT_EQ(prefs.getInt("HatchbackEngineLevel", 0), 5);
  EXPECT_EQ(prefs.getInt("Currency", -1), 0);
  EXPECT_EQ(text("Items/Engine"), "UPGRADED");
  EXPECT_TRUE(engine.fullyUpgraded);
  prefs.setInt("Currency", 5000);
  engine.OnClick();  // level 5 ignores clicks
  EXPECT_EQ(prefs.getInt("Currency", -1), 5000);
  // Too little money does nothing at all, not even a pop-up.
  menu().SelectNext();
  frames(1);
  prefs.setInt("Currency", 999);
  engine.OnClick();
  EXPECT_FALSE(prefs.hasKey("MuscleEngineLevel"));
  EXPECT_FALSE(shown("UI/Popup"));
  EXPECT_EQ(engine.applier.get(), menu().currentCar->modApplier());  // handed over by the applier
}

// A profile as a game killed after its first `transactions` writes leaves it: later writes
// are refused.
class StopsAfter : public eng::MemoryPrefsStore {
 public:
  StopsAfter(const eng::PrefsStore& from, int transactions) {
    for (const eng::PrefEntry& entry : from.entries()) MemoryPrefsStore::write(entry.key, entry.value);
    left_ = transactions;
  }
  bool write(std::string_view key, const eng::PrefValue& value) override {
    return take() && MemoryPrefsStore::write(key, value);
  }
  bool writeAll(std::span<const eng::PrefEntry> writes) override {
    if (!take()) return false;
    for (const eng::PrefEntry& entry : writes) MemoryPrefsStore::write(entry.key, entry.value);
    return true;
  }

 private:
  bool take() { return left_-- > 0; }
  int left_ = 0;
};

// An upgrade is paid and stored in one transaction: a game stopped before it keeps level and
// coins (the car too), one stopped after it has both.
TEST_F(ShopFixture, UpgradePurchaseIsStoredWholeOrNotAtAll) {
  prefs.setInt("HatchbackHandlingLevel", 2);
  prefs.setInt("Currency", 4000);
  addItem("Handling", {{"type", "Vexa_UIModificationUpgrade"}, {"upgradeClass", "Handling"}, {"upgradePrice", 1500},
                       {"priceLabel", "Items/Handling/Badge/Label"}});
  loadShop();
  auto* levels = menu().currentCar->modApplier()->upgradeManager();
  float assistAtTwo = menu().currentCar->carController()->tractionHelperStrength;
  for (int transactions : {0, 1}) {
    SCOPED_TRACE(transactions);
    StopsAfter store(prefs, transactions);
    eng::setActivePrefs(&store);
    item<Vexa_UIModificationUpgrade>("Handling").OnClick();
    frames(1);
    eng::setActivePrefs(&prefs);
    int level = store.getInt("HatchbackHandlingLevel", 0);
    EXPECT_EQ(4000 - store.getInt("Currency", -1), (level - 2) * 1500);
    EXPECT_EQ(level, 2 + transactions);
    EXPECT_EQ(levels->handlingLevel, level);  // the car shows what is stored
    EXPECT_EQ(menu().currentCar->carController()->tractionHelperStrength > assistAtTwo, transactions == 1);
    if (transactions == 0) {
      EXPECT_TRUE(shown("UI/InfoPopup"));  // told why nothing was bought
    }
  }
}

TEST_F(ShopFixture, NeonIsBoughtPerCarAndNoneIsAlwaysPurchased) {
  prefs.setInt("Currency", 9000);
  addItem("Red", {{"type", "Vexa_UI_Neon"}, {"index", 0}, {"buyButton", "Items/Red/Buy"}, {"priceText", "Items/Red/Badge/Label"}});
  addItem("None", {{"type", "Vexa_UI_Neon"}, {"index", -1}, {"buyButton", "Items/None/Buy"}});
  loadShop();
  EXPECT_TRUE(item<Vexa_UI_Neon>("None").purchased);
  EXPECT_FALSE(shown("Items/None/Buy"));
  EXPECT_TRUE(shown("Items/Red/Buy"));
  EXPECT_EQ(text("Items/Red/Badge"), "5000");
  item<Vexa_UI_Neon>("Red").Buy();
  EXPECT_EQ(prefs.getInt("Currency", 0), 4000);
  EXPECT_EQ(prefs.getInt("HatchbackNeon_Red", 0), 1);
  EXPECT_EQ(prefs.getInt("HatchbackSelectedNeon", -9), 0);
  EXPECT_FALSE(shown("Items/Red/Buy"));
  EXPECT_EQ(text("Items/Red/Badge"), "");
  // Another car: not purchased there, and 4000 coins are 1000 short.
  menu().SelectNext();
  item<Vexa_UI_Neon>("Red").CheckPurchase();
  EXPECT_TRUE(shown("Items/Red/Buy"));
  item<Vexa_UI_Neon>("Red").Buy();
  EXPECT_EQ(text("UI/PopupText"), "You have to earn 1000 more coins to purchase this neon");
  EXPECT_FALSE(prefs.hasKey("MuscleNeon_Red"));
  // Exactly the price: bought, leaving 0.
  prefs.setInt("Currency", 5000);
  item<Vexa_UI_Neon>("Red").Buy();
  EXPECT_EQ(prefs.getInt("Currency", -1), 0);
  EXPECT_EQ(prefs.getInt("MuscleNeon_Red", 0), 1);
}

TEST_F(ShopFixture, DecalBoughtOnOneCarIsPurchasedOnEvery) {
  prefs.setInt("Currency", 12000);
  addItem("Flames", {{"type", "Vexa_UI_SetDecal"}, {"index", 2}, {"buyButton", "Items/Flames/Buy"}});
  addItem("Clear", {{"type", "Vexa_UI_SetDecal"}, {"index", -1}, {"price", 0}, {"buyButton", "Items/Clear/Buy"}});
  loadShop();
  EXPECT_FALSE(item<Vexa_UI_SetDecal>("Clear").purchased);  // −1 means nothing special for decals
  Vexa_ModHandler::Instance()->SetDecalIndex(2);
  item<Vexa_UI_SetDecal>("Flames").Buy();
  EXPECT_EQ(prefs.getInt("Decal_2", 0), 1);
  EXPECT_EQ(prefs.getInt("Currency", 0), 7000);
  EXPECT_EQ(prefs.getInt("HatchbackBonnet", -9), 2);
  menu().SelectNext();
  item<Vexa_UI_SetDecal>("Flames").CheckPurchase();
  EXPECT_TRUE(item<Vexa_UI_SetDecal>("Flames").purchased);
  EXPECT_FALSE(shown("Items/Flames/Buy"));
  // Buying a purchased item again (only code can: its button is hidden) charges again.
  item<Vexa_UI_SetDecal>("Flames").Buy();
  EXPECT_EQ(prefs.getInt("Currency", 0), 2000);
}

// Sirens and spoilers count as purchased while fitted, and stay so for the visit.
TEST_F(ShopFixture, SirenStaysPurchasedForTheVisit) {
  prefs.setInt("Currency", 20000);
  prefs.setInt("SelectedPlayerCarIndex", 1);  // the muscle car has sirens
  addItem("LightBar", {{"type", "Vexa_UI_Siren"}, {"index", 0}, {"buyButton", "Items/LightBar/Buy"}});
  addItem("Beacon", {{"type", "Vexa_UI_Siren"}, {"index", 1}, {"buyButton", "Items/Beacon/Buy"}});
  addItem("None", {{"type", "Vexa_UI_Siren"}, {"index", -1}, {"buyButton", "Items/None/Buy"}});
  addItem("Wing", {{"type", "Vexa_UI_Spoiler"}, {"index", 0}, {"buyButton", "Items/Wing/Buy"}});
  loadShop();
  EXPECT_TRUE(item<Vexa_UI_Siren>("None").purchased);
  item<Vexa_UI_Siren>("LightBar").Buy();
  item<Vexa_UI_Siren>("Beacon").Buy();
  EXPECT_EQ(prefs.getInt("MuscleSelectedSiren", -9), 1);
  item<Vexa_UI_Siren>("LightBar").Upgrade();  // fitting the one bought earlier
  item<Vexa_UI_Siren>("Beacon").CheckPurchase();
  EXPECT_TRUE(item<Vexa_UI_Siren>("Beacon").purchased);
  EXPECT_EQ(prefs.getInt("Currency", 0), 10000);
  item<Vexa_UI_Spoiler>("Wing").Buy();
  EXPECT_EQ(prefs.getInt("MuscleSelectedSpoiler", -9), 0);
  // A new visit: only the fitted siren is purchased.
  reloadMenu();
  frames(1);
  for (const char* siren : {"LightBar", "Beacon"}) item<Vexa_UI_Siren>(siren).CheckPurchase();  // the category opens
  EXPECT_TRUE(item<Vexa_UI_Siren>("LightBar").purchased);
  EXPECT_FALSE(item<Vexa_UI_Siren>("Beacon").purchased);
  EXPECT_TRUE(shown("Items/Beacon/Buy"));
}

TEST_F(ShopFixture, PaintLeavesSpoilersAloneWhenTheyAreNotPainted) {
  addItem("Ad", {{"type", "Vexa_UI_RewardedAd"}});
  loadShop();
  EXPECT_FALSE(object("Items/Ad").activeSelf());  // the rewarded-ad button hides itself
  auto* spoilers = menu().currentCar->modApplier()->spoilerManager();
  ASSERT_NE(spoilers, nullptr);
  spoilers->Upgrade(0);  // fitted, so that it is alive to be painted
  auto* painted = spoilers->spoilers().front();
  ASSERT_TRUE(painted->paintable());
  eng::MeshRenderer* blade = painted->bodyRenderer.get();
  ASSERT_NE(blade, nullptr);
  glm::vec4 before = blade->material(std::size_t(painted->index))->color;
  spoilers->paintSpoilers = false;
  Vexa_ModHandler::Instance()->Paint({0, 1, 0, 1});
  EXPECT_TRUE(prefs.hasKey("HatchbackBodyColor"));
  EXPECT_EQ(blade->material(std::size_t(painted->index))->color, before);
  spoilers->paintSpoilers = true;
  Vexa_ModHandler::Instance()->Paint({0, 1, 0, 1});
  EXPECT_NE(blade->material(std::size_t(painted->index))->color, before);
}

TEST_F(ShopFixture, UpgradeSpeedAtLevelFiveChangesNothing) {
  prefs.setInt("HatchbackEngineLevel", 5);
  loadShop();
  auto* levels = menu().currentCar->modApplier()->upgradeManager();
  Vexa_ModHandler::Instance()->UpgradeSpeed();
  EXPECT_EQ(levels->engineLevel, 5);
  EXPECT_EQ(prefs.getInt("HatchbackEngineLevel", 0), 5);
}
