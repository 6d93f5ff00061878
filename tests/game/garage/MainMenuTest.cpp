// The main menu's car browser on the real component: ownership, the buy buttons, purchases and
// their pop-ups, browsing, stat bars, start-ups and scene loading.
#include "game/garage/GarageFixture.h"

#include "profile/Vexa_API.h"
#include "vehicle/VehicleController.h"

#include <chrono>
#include <thread>

using garagetest::GarageFixture;

namespace {
// One row of the offer table: the two prices and the stored ownership of the first car go in, and
// what the browser shows for it comes out. In each row exactly one of owned, coinButton and
// diamondButton is true, because a car is either owned or sold in a single currency.
struct OfferCase {
  const char* what;
  int price, diamond;
  int storedOwnership;  // -1: no key
  bool owned, coinButton, diamondButton;
};
}  // namespace

// What the browser offers for the first car of the list, by its prices and stored ownership.
TEST_F(GarageFixture, OffersEachCarByItsPricesAndOwnership) {
  // A diamond price above 0 wins over a coin price: 30000 coins and 20 diamonds show only the
  // diamond button. Of the stored values only 1 means owned; 0 and 2 leave the car for sale at its
  // price.
  const OfferCase cases[] = {
      {"free car", 0, 0, -1, true, false, false},
      {"coin car", 1000, 0, -1, false, true, false},
      {"diamond-only car", 0, 40, -1, false, false, true},
      {"both prices: sold for diamonds", 30000, 20, -1, false, false, true},
      {"owned (1)", 1000, 0, 1, true, false, false},
      {"ownership 2 is not owned", 1000, 0, 2, false, true, false},
      {"ownership 0 is not owned", 0, 40, 0, false, false, true},
  };
  for (const OfferCase& c : cases) {
    SCOPED_TRACE(c.what);
    // GoogleTest calls SetUp once before the body and TearDown once after it, so the rows rebuild
    // the fixture by hand. The first TearDown here closes GoogleTest's own set-up, and the set-up
    // of the last row is closed by GoogleTest.
    TearDown();
    SetUp();
    carPrices = {{c.price, c.diamond}};
    if (c.storedOwnership >= 0) prefs.setInt("Car0Owned", c.storedOwnership);
    loadMenu();
    EXPECT_EQ(shown("UI/Select"), c.owned);
    EXPECT_EQ(shown("UI/ModPanel"), c.owned);
    EXPECT_EQ(shown("UI/Buy"), c.coinButton);
    EXPECT_EQ(shown("UI/BuyDiamond"), c.diamondButton);
    if (c.owned) {
      EXPECT_EQ(text("UI/Buy"), "");
    } else {
      // Both labels are written whichever button shows.
      EXPECT_EQ(text("UI/Buy"), "BUY FOR\n" + std::to_string(c.price));
      EXPECT_EQ(text("UI/BuyDiamond"), "BUY FOR\n" + std::to_string(c.diamond));
    }
  }
}

TEST_F(GarageFixture, FreeCarIsStoredAsOwnedWhenFirstShownOnly) {
  loadMenu();
  EXPECT_EQ(prefs.getInt("Car0Owned", 0), 1);
  EXPECT_FALSE(prefs.hasKey("Car1Owned"));
  // Car 1 has a price, so showing it must not store ownership as showing the free car 0 did.
  menu().SelectNext();
  EXPECT_FALSE(prefs.hasKey("Car1Owned"));  // browsing stores nothing else
  EXPECT_FALSE(prefs.hasKey("SelectedPlayerCarIndex"));
}

TEST_F(GarageFixture, CoinPurchaseAtTheExactPriceLeavesZeroAndShowsTheCarOwned) {
  // Car 1 costs 1000 coins, so the purchase leaves 1000 - 1000 = 0.
  prefs.setInt("Currency", 1000);
  loadMenu();
  menu().SelectNext();
  int events = 0;
  // Subscribed after loading and browsing, so that only events raised by BuyCar are counted.
  eng::Subscription counting(Vexa_API::OnPlayerCoinsChanged, [&] { ++events; });
  menu().BuyCar();
  // The default of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(prefs.getInt("Currency", -1), 0);
  EXPECT_EQ(prefs.getInt("Car1Owned", 0), 1);
  EXPECT_EQ(events, 1);
  EXPECT_EQ(menu().playerCoins, 0);  // through the currency event
  EXPECT_TRUE(shown("UI/Select"));
  EXPECT_FALSE(shown("UI/Buy"));
  EXPECT_FALSE(prefs.hasKey("SelectedPlayerCarIndex"));  // buying is not selecting
  frames(1);
  EXPECT_EQ(text("UI/Coins"), "0");
}

TEST_F(GarageFixture, DiamondPurchaseChargesDiamondsOnly) {
  prefs.setInt("Currency", 5000);
  prefs.setInt("Diamond", 40);
  loadMenu();
  menu().SelectNext();
  // The second step reaches car 2, which costs 40 diamonds: 40 - 40 leaves 0, and the 5000 coins
  // must stay as they were.
  menu().SelectNext();
  menu().BuyCarWithDiamond();
  EXPECT_EQ(prefs.getInt("Diamond", -1), 0);
  EXPECT_EQ(prefs.getInt("Currency", -1), 5000);
  EXPECT_EQ(prefs.getInt("Car2Owned", 0), 1);
  frames(1);
  EXPECT_EQ(text("UI/Diamonds"), "0");
}

// Too little money: the pop-up says how much is missing; nothing is stored or charged.
TEST_F(GarageFixture, ShortBalanceShowsThePopupAndChangesNothing) {
  // Both balances are short: car 1 lacks 1000 - 450 = 550 coins, car 2 lacks 40 - 5 = 35 diamonds.
  prefs.setInt("Currency", 450);
  prefs.setInt("Diamond", 5);
  loadMenu();
  menu().SelectNext();
  menu().BuyCar();
  EXPECT_TRUE(shown("UI/Popup"));
  EXPECT_EQ(text("UI/PopupText"), "You have to earn 550 more coins to buy this car");
  // The test does not close the first pop-up, so the diamond message has to replace the coin
  // message in the same label.
  menu().SelectNext();
  menu().BuyCarWithDiamond();
  EXPECT_EQ(text("UI/PopupText"), "You have to earn 35 more diamonds to buy this car");
  EXPECT_EQ(prefs.getInt("Currency", -1), 450);
  EXPECT_EQ(prefs.getInt("Diamond", -1), 5);
  EXPECT_FALSE(prefs.hasKey("Car1Owned"));
  EXPECT_FALSE(prefs.hasKey("Car2Owned"));
  EXPECT_TRUE(shown("UI/BuyDiamond"));
}

// A store that refuses the purchase keeps neither the car nor the charge, and says so.
TEST_F(GarageFixture, RefusedPurchaseStoresNeitherHalf) {
  prefs.setInt("Currency", 5000);
  loadMenu();
  menu().SelectNext();
  // Refusal starts after the balance is stored and the menu loaded, so it hits the purchase alone.
  // 5000 coins cover the price, which leaves the store as the only reason to fail.
  prefs.setRefuseWrites(true);
  menu().BuyCar();
  prefs.setRefuseWrites(false);
  EXPECT_EQ(prefs.getInt("Currency", -1), 5000);
  EXPECT_FALSE(prefs.hasKey("Car1Owned"));
  EXPECT_TRUE(shown("UI/InfoPopup"));
  EXPECT_TRUE(shown("UI/Buy"));
}

TEST_F(GarageFixture, PreviousAndNextWrapAround) {
  loadMenu();
  EXPECT_EQ(shownCar(), "Car0");
  // One step back from index 0 lands on 3, the last of the four cars, and the next step forward
  // returns to 0.
  menu().SelectPrevious();
  EXPECT_EQ(menu().selectedPlayerCarIndex, 3);
  EXPECT_EQ(shownCar(), "Car3");
  menu().SelectNext();
  EXPECT_EQ(shownCar(), "Car0");
  menu().SelectNext();
  EXPECT_EQ(shownCar(), "Car1");
  // Browsing only moves the index in memory; SelectCar is the call that stores it.
  menu().SelectCar();
  EXPECT_EQ(prefs.getInt("SelectedPlayerCarIndex", -1), 1);
}

TEST_F(GarageFixture, OneCarStaysAtIndexZeroEitherWay) {
  // In a list of one, index 0 is both first and last, so a step either way wraps onto itself.
  carPrices = {{0, 0}};
  loadMenu();
  menu().SelectNext();
  EXPECT_EQ(menu().selectedPlayerCarIndex, 0);
  menu().SelectPrevious();
  EXPECT_EQ(menu().selectedPlayerCarIndex, 0);
  EXPECT_EQ(shownCar(), "Car0");
}

TEST_F(GarageFixture, StoredIndexOutsideTheListShowsCarZeroWithAWarning) {
  // Four cars allow indices 0 to 3, so 9 falls back to 0.
  prefs.setInt("SelectedPlayerCarIndex", 9);
  loadMenu();
  EXPECT_EQ(menu().selectedPlayerCarIndex, 0);
  EXPECT_EQ(shownCar(), "Car0");
  EXPECT_EQ(countLinesContaining("SelectedPlayerCarIndex 9 is not one of the 4 cars"), 1);
  EXPECT_EQ(prefs.getInt("SelectedPlayerCarIndex", -1), 9);  // nothing rewritten until the player selects
}

TEST_F(GarageFixture, EmptyCarListHidesTheBuyAndSelectButtons) {
  carPrices.clear();
  loadMenu();
  frames(2);
  for (const char* button : {"UI/Buy", "UI/BuyDiamond", "UI/Select", "UI/ModPanel"}) EXPECT_FALSE(shown(button)) << button;
  // With no car to show, stepping and buying must do nothing rather than index into the empty
  // list.
  menu().SelectNext();
  menu().SelectPrevious();
  menu().BuyCar();
  EXPECT_EQ(menu().currentCar.get(), nullptr);
  // A shown car gives at least 0.1, so 0 means that no car's value reached the bar.
  EXPECT_EQ(barValue("UI/Speed"), 0.0f);
}

// t(x) = 0.1 + 0.9 clamp(x, 0, 1), over each bar's full scale.
TEST_F(GarageFixture, StatBarsFollowTheShownCarsController) {
  // Full scale is 1000 for torque, 0.6 for traction and 5000 for brake. Torque 500 gives 0.1 + 0.9
  // * 0.5 = 0.55, while 1500 is clamped to 1 and -50 to 0.1.
  struct Case {
    float torque, traction, brake;
    float speed, handling, brakeBar;
  } cases[] = {{500, 0.3f, 2500, 0.55f, 0.55f, 0.55f}, {1000, 0.6f, 5000, 1, 1, 1}, {1500, 2, 9000, 1, 1, 1}, {0, 0, 0, 0.1f, 0.1f, 0.1f},
               {-50, -1, -5, 0.1f, 0.1f, 0.1f}};
  loadMenu();
  veh::VehicleController* car = menu().currentCar->carController();
  for (const Case& c : cases) {
    car->maxEngineTorque = c.torque;
    car->tractionHelperStrength = c.traction;
    car->brakeTorque = c.brake;
    // The bars are refreshed per frame from the live controller, so changed values show without
    // browsing to another car.
    frames(1);
    EXPECT_NEAR(barValue("UI/Speed"), c.speed, 1e-5f) << c.torque;
    EXPECT_NEAR(barValue("UI/Handling"), c.handling, 1e-5f) << c.traction;
    EXPECT_NEAR(barValue("UI/Brake"), c.brakeBar, 1e-5f) << c.brake;
  }
}

TEST_F(GarageFixture, StartUpResetsPauseAndReadsTheVolume) {
  prefs.setFloat("MasterVolume", 0.25f);
  // The pause is set before the menu loads, as if left over from an earlier scene, and start-up
  // has to lift it.
  eng::AudioListener::pause();
  loadMenu();
  EXPECT_FALSE(eng::AudioListener::isPaused());
  EXPECT_FLOAT_EQ(eng::AudioListener::volume(), 0.25f);
  EXPECT_EQ(engine().time().timeScale(), 1.0f);
}

TEST_F(GarageFixture, OnlyLaterStartsOpenTheCarBrowser) {
  loadMenu();
  EXPECT_FALSE(shown("UI/CarSelect"));
  EXPECT_TRUE(shown("UI/Home"));  // the scene's own panels stay as made
  // The count belongs to the class, not to one menu object, so it survives the reload: at 1 the
  // panels are left alone, at 2 the browser opens.
  EXPECT_EQ(Vexa_MainMenuManager::playCount, 1);
  reloadMenu();
  EXPECT_TRUE(shown("UI/CarSelect"));
  EXPECT_EQ(Vexa_MainMenuManager::playCount, 2);
}

TEST_F(GarageFixture, OpenMenuShowsOnePanel) {
  loadMenu();
  menu().OpenMenu("UI/Credits");
  EXPECT_TRUE(shown("UI/Credits"));
  menu().OpenMenu("UI/SceneSelect");
  EXPECT_FALSE(shown("UI/Credits"));
  EXPECT_TRUE(shown("UI/SceneSelect"));
  // An empty path matches no panel, so all five are closed and none is opened.
  menu().OpenMenu("");
  for (const char* p : {"UI/CarSelect", "UI/SceneSelect", "UI/Credits", "UI/Options", "UI/Loading"}) EXPECT_FALSE(shown(p)) << p;
}

TEST_F(GarageFixture, OpenSceneStoresTheIndexAndLoadsInTheBackground) {
  loadMenu();
  menu().OpenScene(1);
  EXPECT_EQ(prefs.getInt("SelectedLevelIndex", -1), 1);
  // OpenScene keeps the running load in async, and the second call below is made while it is
  // pending.
  ASSERT_NE(menu().async, nullptr);
  menu().OpenScene(2);  // ignored while the first load runs
  EXPECT_EQ(prefs.getInt("SelectedLevelIndex", -1), 1);
  // The file is read on a worker thread: give it real time, not only frames.
  for (int i = 0; i < 2000 && engine().scene().buildIndex() == 0; ++i) {
    // Each round runs a frame and sleeps at least 1 ms, up to 2000 rounds. A load that never
    // finishes therefore fails the check below instead of hanging the test.
    frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(engine().scene().buildIndex(), 1);
}

TEST_F(GarageFixture, OpenSceneOutsideTheBuildKeepsTheMenuRunning) {
  loadMenu();
  // The loading panel is opened first so that the refused load has a panel to leave.
  menu().OpenMenu("UI/Loading");
  menu().OpenScene(7);
  frames(3);
  EXPECT_FALSE(prefs.hasKey("SelectedLevelIndex"));
  EXPECT_EQ(engine().scene().buildIndex(), 0);
  EXPECT_EQ(countLinesContaining("no scene of build index 7"), 1);
  EXPECT_TRUE(shown("UI/SceneSelect"));  // back to the list, told in the pop-up
  EXPECT_TRUE(shown("UI/InfoPopup"));
  EXPECT_FALSE(engine().quitRequested());
}

TEST_F(GarageFixture, StoredSceneDefaultsToBuildIndexTwo) {
  loadMenu();
  menu().OpenStoredScene();
  ASSERT_NE(menu().async, nullptr);
  // Reading the index from the pending load avoids waiting for the scene. With no stored index, 2
  // is used but not written back.
  EXPECT_EQ(menu().async->buildIndex(), 2);
  EXPECT_FALSE(prefs.hasKey("SelectedLevelIndex"));
}

TEST_F(GarageFixture, QuitEndsTheRunCleanly) {
  loadMenu();
  menu().Quit();
  EXPECT_TRUE(engine().quitRequested());
}
