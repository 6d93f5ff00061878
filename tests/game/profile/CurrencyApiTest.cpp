/*
 * Checks the balances, ownership lists and data assets of a running game by calling the static API
 * and comparing the result with the profile store behind it. Each test starts its own game over a
 * freshly written content folder, with a counter subscribed to the coin event. The API works on
 * whichever store is active, normally the fixture's `prefs`, so a test can change the profile
 * through either side and look at it through the other.
 */
#include "TestFiles.h"
#include "game/GameFixture.h"

#include "engine/core/PrefsBatch.h"
#include "engine/prefs/SqlitePrefsStore.h"
#include "profile/Vexa_API.h"
#include "profile/Vexa_PlayerCars.h"
#include "profile/Vexa_Settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

namespace {

// The game over a small content folder: a default settings asset and a cars asset of two cars.
class CurrencyApiTest : public gametest::GameRunTest {
 protected:
  // The files are written before startGame so that the game finds them whenever it loads them. The
  // counter is cleared and subscribed last, so nothing raised during the start is counted.
  void SetUp() override {
    GameRunTest::SetUp();
    root_ = testfiles::freshTestFolder("api");
    write("data/Settings.json", R"({"type":"Vexa_Settings"})");
    write("data/PlayerCars.json", R"({"type":"Vexa_PlayerCars","playerCars":[
        {"car":"templates/Alpha.json","price":0},{"car":"templates/Beta.json","price":5000,"diamond":10}]})");
    write("templates/Alpha.json", R"({"object":{"name":"Alpha"}})");
    write("templates/Beta.json", R"({"object":{"name":"Beta"}})");
    startGame(root_, 1);
    raised_ = 0;
    subscription_ = Vexa_API::OnPlayerCoinsChanged.subscribe([this] { ++raised_; });
  }
  // The event is static and outlives the fixture, while the subscribed lambda holds `this`;
  // unsubscribing keeps a later test from calling into a destroyed object.
  void TearDown() override {
    Vexa_API::OnPlayerCoinsChanged.unsubscribe(subscription_);
    GameRunTest::TearDown();
    std::filesystem::remove_all(root_);
  }
  void write(const std::string& relative, const std::string& text) {
    testfiles::writeText(root_, relative, text);
  }

  std::filesystem::path root_;
  int raised_ = 0;
  eng::Event<>::Id subscription_ = 0;
};

TEST_F(CurrencyApiTest, ANewProfileShowsTheStartingAmountsWithoutWritingThem) {
  // The 10000 comes from the read itself: the store is still empty after both reads, so looking at
  // a balance must not create its key.
  EXPECT_EQ(Vexa_API::GetCurrency(), 10000);
  EXPECT_EQ(Vexa_API::GetDiamond(), 0);
  EXPECT_TRUE(prefs.entries().empty());
}

TEST_F(CurrencyApiTest, ChangesStoreTheNewBalanceAndRaiseTheEventOnce) {
  struct Case {
    const char* what;
    void (*change)();
    const char* key;
    int expected;
  };
  // The rows share one profile and run in order, each starting from the balance the last one left:
  // 10000 - 500 = 9500, 9500 - 20000 = -10500, -10500 + 700 = -9800. Consuming neither refuses nor
  // stops at zero.
  const Case cases[] = {
      {"consume 500 of the starting coins", [] { Vexa_API::ConsumeCurrency(500); }, "Currency", 9500},
      {"consume more than is held", [] { Vexa_API::ConsumeCurrency(20000); }, "Currency", -10500},
      {"add coins", [] { Vexa_API::AddCurrency(700); }, "Currency", -9800},
      {"add no diamonds still writes", [] { Vexa_API::AddDiamond(0); }, "Diamond", 0},
      {"consume diamonds", [] { Vexa_API::ConsumeDiamond(3); }, "Diamond", -3},
  };
  for (auto& c : cases) {
    raised_ = 0;
    c.change();
    // The fallback 12345 is no row's expected value, so a key that was never written fails. That
    // is what proves the write when 0 diamonds are added.
    EXPECT_EQ(prefs.getInt(c.key, 12345), c.expected) << c.what;
    // Diamond changes raise the coin event too, once per call.
    EXPECT_EQ(raised_, 1) << c.what;
  }
}

TEST_F(CurrencyApiTest, BalancesWrapLikeThirtyTwoBitIntegersAndWithoutSubscribersNothingIsRaised) {
  prefs.setInt("Currency", 2147483647);
  Vexa_API::AddCurrency(1);
  // INT_MIN is spelt as a subtraction because 2147483648 does not fit an int literal. The next
  // addition of 5 gives -2147483643, which is -2147483647 + 4.
  EXPECT_EQ(Vexa_API::GetCurrency(), -2147483647 - 1);
  Vexa_API::OnPlayerCoinsChanged.unsubscribe(subscription_);
  raised_ = 0;
  Vexa_API::AddCurrency(5);
  EXPECT_EQ(raised_, 0);
  EXPECT_EQ(Vexa_API::GetCurrency(), -2147483647 + 4);
}

// The HUD reads the balance every frame and keeps it between changes of the profile: each way
// the profile can change must show at the next read.
TEST_F(CurrencyApiTest, TheDiamondBalanceFollowsEveryChangeOfTheProfile) {
  // Both extra stores get their diamonds before either is active, so 40 and 8 can show only once a
  // row switches to that store.
  eng::MemoryPrefsStore other;
  other.setInt("Diamond", 40);
  eng::SqlitePrefsStore::OpenReport report;
  std::unique_ptr<eng::SqlitePrefsStore> database = eng::SqlitePrefsStore::open((root_ / "profile").string(), report);
  ASSERT_TRUE(database) << report.error;
  ASSERT_TRUE(database->setInt("Diamond", 8));
  struct Case {
    const char* what;
    std::function<void()> change;
    int expected;
  };
  // The rows build on each other: the batch adds 5 to the 7 written before it, and the last row
  // finds the 2 that writeAll left. That row must stay last, as it makes `prefs` active again
  // before the two local stores are destroyed.
  const Case cases[] = {
      {"a write to the store", [&] { prefs.setInt("Diamond", 7); }, 7},
      {"a batch through the API", [&] {
         eng::PrefsBatch batch;
         Vexa_API::AddDiamond(batch, 5);
         Vexa_API::Commit(batch);
       }, 12},
      {"a writeAll", [&] { prefs.writeAll(std::vector<eng::PrefEntry>{{"Diamond", 2}}); }, 2},
      {"another active store", [&] { eng::setActivePrefs(&other); }, 40},
      {"the database's profile", [&] { eng::setActivePrefs(database.get()); }, 8},
      {"the database reset to a fresh profile", [&] { ASSERT_TRUE(database->reset(report)) << report.error; }, 0},
      {"the first store again", [&] { eng::setActivePrefs(&prefs); }, 2},
  };
  for (const Case& c : cases) {
    // This read gives the API a balance to keep, so a change that fails to replace it shows up as
    // the old number below.
    Vexa_API::GetDiamond();
    c.change();
    EXPECT_EQ(Vexa_API::GetDiamond(), c.expected) << c.what;
  }
}

// Keys just past the end are left out: paint 10 and wheel 50 are stored but not listed. Vehicle
// keys are the car's name followed by "Owned", taken from the cars asset, so Gamma, which has no
// entry there, is left out as well.
TEST_F(CurrencyApiTest, OwnershipListingsReturnTheKeysOfListedSlotsOnly) {
  for (const char* key : {"OwnedColor0", "OwnedColor9", "OwnedColor10", "OwnedWheel49", "OwnedWheel50", "BetaOwned",
                          "GammaOwned"})
    prefs.setInt(key, 1);
  EXPECT_EQ(Vexa_API::GetUnlockedPaints(), (std::vector<std::string>{"OwnedColor0", "OwnedColor9"}));
  EXPECT_EQ(Vexa_API::GetUnlockedWheels(), (std::vector<std::string>{"OwnedWheel49"}));
  prefs.setInt("AlphaOwned", 0);  // existence counts, not the value
  EXPECT_EQ(Vexa_API::GetUnlockedVehicles(), (std::vector<std::string>{"AlphaOwned", "BetaOwned"}));
}

TEST_F(CurrencyApiTest, DataAssetsLoadOnceByNameAndABadOneIsAbsentWithAReason) {
  const Vexa_PlayerCars* cars = Vexa_PlayerCars::Instance();
  ASSERT_NE(cars, nullptr);
  EXPECT_EQ(cars, Vexa_PlayerCars::Instance());
  EXPECT_EQ(cars->playerCars[1].car->name, "Beta");
  EXPECT_EQ(cars->playerCars[1].diamond, 10);
  // The asset holds nothing but its type, so this is the field's default.
  EXPECT_EQ(Vexa_Settings::Instance()->driftTime, 3.0f);

  std::vector<std::string> errors;
  int sink = eng::log::addSink([&](eng::log::Level level, std::string_view line) {
    if (level == eng::log::Level::Error) errors.emplace_back(line);
  });
  // Another type's name, and a type that is not text at all (was an uncaught JSON exception).
  for (const char* file : {R"({"type":"Vexa_PlayerCars"})", R"({"type":5})", R"({"type":["Vexa_Settings"]})"}) {
    SCOPED_TRACE(file);
    errors.clear();
    // A loaded asset is kept, so the game has to be stopped and started again to read the
    // rewritten file.
    stopGame();
    write("data/Settings.json", file);
    startGame(root_, 1);
    EXPECT_EQ(Vexa_Settings::Instance(), nullptr) << "an asset of another type under the name is absent";
    // The errors were cleared before the restart, so this allows one message for the restart and
    // the read together.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("data/Settings.json at /type"), std::string::npos) << errors[0];
  }
  eng::log::removeSink(sink);
}

}  // namespace
