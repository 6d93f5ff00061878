// Body paint and spoilers on a real car: the 0.7 darkening of the body and the undarkened
// stored colour, the paint rules of spoilers with and without a paint slot, and which spoiler
// shows.
#include "UpgradeFixture.h"
#include "upgrades/Vexa_VehicleUpgrade_PaintManager.h"
#include "upgrades/Vexa_VehicleUpgrade_Spoiler.h"
#include "upgrades/Vexa_VehicleUpgrade_SpoilerManager.h"

namespace upgradetest {
namespace {

// Each test prepares the stored prefs, and sometimes the car's JSON, then spawns the car, since
// enabling it reads both. It then paints or fits spoilers through the managers on Vexa_ModApplier,
// or on one spoiler directly, and checks the three places a change can show: material colours,
// active flags and the store. Body paint and spoiler paint meet only in the stored KartBodyColor,
// so a change to one can reach the other on a later enable.
class PaintAndSpoilers : public UpgradeFixture {};

// Uses EXPECT for each of the four components, so one failed comparison reports every channel that
// differs and names the slot it came from.
void expectColour(const glm::vec4& actual, const glm::vec4& expected, const char* what) {
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(actual[i], expected[i]) << what << " component " << i;
}

TEST_F(PaintAndSpoilers, AFreshCarShowsSeventyPercentOfGreyOnTheBodyAndGreyOnAPaintableSpoiler) {
  prefs.setInt("KartSelectedSpoiler", 0);
  eng::GameObject& kart = spawn();
  // Unpainted grey is 0.5 with alpha 1, and the factor covers alpha too: 0.5 × 0.7 = 0.35 and 1 ×
  // 0.7 = 0.7.
  expectColour(slotColour(kart, "Body/Shell", 1), {0.35f, 0.35f, 0.35f, 0.7f}, "body paint slot");
  expectColour(slotColour(kart, "Body/Shell", 0), {0.1f, 0.1f, 0.1f, 1}, "trim slot, not painted");
  expectColour(slotColour(kart, "Body/Roof"), {0.35f, 0.35f, 0.35f, 0.7f}, "roof");
  expectColour(slotColour(kart, "Spoilers/Wing"), {0.5f, 0.5f, 0.5f, 1}, "paintable spoiler");
  EXPECT_FALSE(prefs.hasKey("KartBodyColor")) << "showing never stores";
}

TEST_F(PaintAndSpoilers, PaintingDarkensTheBodyPaintsSpoilersAsChosenAndStoresTheChosenColour) {
  prefs.setInt("KartSelectedSpoiler", 0);
  eng::GameObject& kart = spawn();
  auto* paint = applier(kart).paintManager();
  auto* spoilers = applier(kart).spoilerManager();
  ASSERT_EQ(paint->paints().size(), 2u);
  // Drops the writes counted so far, the test's own setInt among them, so that the count below
  // belongs to the two Paint calls alone.
  prefs.writes.clear();
  paint->Paint({1, 0, 0, 1});
  spoilers->Paint({1, 0, 0, 1});
  expectColour(slotColour(kart, "Body/Shell", 1), {0.7f, 0, 0, 0.7f}, "body");
  expectColour(slotColour(kart, "Spoilers/Wing"), {1, 0, 0, 1}, "paintable spoiler");
  expectColour(slotColour(kart, "Spoilers/Lip"), {0.05f, 0.05f, 0.05f, 1}, "own-finish spoiler");
  // The store must hold the chosen red, not the 0.7 shown on the body; a darkened value would be
  // darkened again at the next enable, to 0.49.
  expectColour(TypedPrefs::LoadColor("KartBodyColor", {}), {1, 0, 0, 1}, "stored");
  // Two paint components and one paintable spoiler: three writes of the same colour.
  EXPECT_EQ(prefs.writes["KartBodyColor"], 3);
  // The shop's orange with alpha 1.5 is passed on as written: 1.05 on the body.
  paint->Paint({1, 0.5f, 0, 1.5f});
  EXPECT_FLOAT_EQ(slotColour(kart, "Body/Shell", 1).a, 1.05f);
  EXPECT_FALSE(kart.find("Body/Shell")->getComponent<eng::MeshRenderer>()->material(1)->transparent())
      << "an opaque body stays opaque whatever its alpha";
}

TEST_F(PaintAndSpoilers, AnUnpaintedSpoilerTakesTheBodyColourTheNextTimeItIsEnabled) {
  prefs.setInt("KartSelectedSpoiler", 0);
  eng::GameObject& kart = spawn();
  applier(kart).paintManager()->Paint({0, 0, 1, 1});  // the spoilers are not painted at once
  expectColour(slotColour(kart, "Spoilers/Wing"), {0.5f, 0.5f, 0.5f, 1}, "before");
  reshow(kart);
  expectColour(slotColour(kart, "Spoilers/Wing"), {0, 0, 1, 1}, "after the car is shown again");
}

TEST_F(PaintAndSpoilers, SpoilerChoices) {
  struct Case {
    const char* name;
    // The marker is -100 because -1 is a real value here: it means no spoiler is fitted.
    int stored;  // -100: absent
    int upgrade;  // -100: none
    bool wing, lip;
    int selected, storedAfter;
  } cases[] = {
      {"fresh car: none", -100, -100, false, false, -1, -100},
      {"stored wing", 0, -100, true, false, 0, 0},
      {"fit the lip", 0, 1, false, true, 1, 1},
      {"fit none", 1, -1, false, false, -1, -1},
      {"stored index beyond the list", 5, -100, false, false, -1, 5},
      {"fitting a spoiler that does not exist changes nothing", 0, 7, true, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Assigning into the same object keeps the pointer handed to setActivePrefs in SetUp valid
    // while emptying both store and counts.
    prefs = CountingPrefs{};
    if (c.stored != -100) prefs.setInt("KartSelectedSpoiler", c.stored);
    eng::GameObject& kart = spawn();
    auto* manager = applier(kart).spoilerManager();
    ASSERT_EQ(manager->spoilers().size(), 2u);
    if (c.upgrade != -100) manager->Upgrade(c.upgrade);
    EXPECT_EQ(kart.find("Spoilers/Wing")->activeSelf(), c.wing);
    EXPECT_EQ(kart.find("Spoilers/Lip")->activeSelf(), c.lip);
    EXPECT_EQ(manager->selectedIndex(), c.selected);
    EXPECT_EQ(prefs.getInt("KartSelectedSpoiler", -100), c.storedAfter);
    manager->CheckUpgrades();
    EXPECT_EQ(kart.find("Spoilers/Wing")->activeSelf(), c.wing) << "the next check shows the same";
    // The engine and its scene live on between cases, so the old car must go before the next one
    // is spawned.
    kart.scene().destroy(kart);
    frames(1);
  }
}

TEST_F(PaintAndSpoilers, ABadStoredSpoilerIsLoggedOnceWithItsKeyAndNeverWrittenBack) {
  prefs.setInt("KartSelectedSpoiler", 9);
  eng::GameObject& kart = spawn();
  // With the spawn this makes three enables that meet the bad index, yet one log line is expected.
  reshow(kart);
  reshow(kart);
  EXPECT_EQ(errorsMentioning("\"KartSelectedSpoiler\" = 9"), 1);
  EXPECT_EQ(prefs.writes["KartSelectedSpoiler"], 1) << "only the test's own write";
}

TEST_F(PaintAndSpoilers, ASpoilerWithoutAPaintSlotIsNeverPaintedAndNeverStores) {
  prefs.setInt("KartSelectedSpoiler", 1);
  eng::GameObject& kart = spawn();
  auto* lip = kart.find("Spoilers/Lip")->getComponent<Vexa_VehicleUpgrade_Spoiler>();
  lip->UpdatePaint({0, 1, 0, 1});
  expectColour(slotColour(kart, "Spoilers/Lip"), {0.05f, 0.05f, 0.05f, 1}, "own finish");
  EXPECT_FALSE(prefs.hasKey("KartBodyColor"));
}

TEST_F(PaintAndSpoilers, APaintSlotThatDoesNotExistStoresTheColourAndLogsOnce) {
  // Child 4 is "Paint" and its child 1 is "Paint_2", which paints Body/Roof. The edit must come
  // before spawn(), which writes the JSON to disk.
  car["object"]["children"][4]["children"][1]["components"][0]["index"] = 3;  // the roof has one slot
  eng::GameObject& kart = spawn();
  applier(kart).paintManager()->Paint({0, 1, 0, 1});
  applier(kart).paintManager()->Paint({0, 1, 0, 1});
  expectColour(TypedPrefs::LoadColor("KartBodyColor", {}), {0, 1, 0, 1}, "stored");
  EXPECT_EQ(errorsMentioning("index 3 names no material slot"), 1);
}

}  // namespace
}  // namespace upgradetest
