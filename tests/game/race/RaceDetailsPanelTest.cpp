// The results page's details list on a race with more drifts than the table has rows: it
// opens at the best, moves with the mouse wheel, Page Down and Page Up, a drag and its buttons,
// stops at either end, and its total line stays whole and says which drifts are in view.
#include "game/GameFixture.h"

#include "engine/ui/Label.h"
#include "race/RaceDetailsPanel.h"
#include "race/Vexa_GameplayManager.h"
#include "race/Vexa_PlayerManager.h"
#include "vehicle/VehicleController.h"

#include <fmt/format.h>

using namespace gametest;

namespace {

constexpr int kDrifts = 40;

class RaceDetailsPanelTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    loadScene("DayTrack");
    frames(60 * 106);  // the car stands through the race; the results page is up
    auto* race = Vexa_GameplayManager::Instance();
    ASSERT_TRUE(race && race->raceFinished() && race->currentPlayerCar);
    DriftLog& log = race->currentPlayerCar->gameObject().getComponent<Vexa_PlayerManager>()->driftLog;
    ASSERT_TRUE(log.records().empty());
    // Drift k earns 100 + k points, so the best first lists them from the last back.
    for (int k = 0; k < kDrifts; ++k) {
      float t = 5.0f + float(k) * 2.0f;
      log.observe({t, 0.5f, true, false, 60.0f, 25.0f, 0.5f, 100.0f + float(k), 1});
      log.banked(t + 0.5f, 100.0f + float(k), 10);
    }
    panel = engine().scene().findFirstActive<RaceDetailsPanel>();
    ASSERT_NE(panel, nullptr);
    panel->Open();
    frames(1);
  }

  std::string text(const std::string& path) {
    eng::GameObject* object = engine().scene().find(path);
    auto* label = object ? object->getComponent<eng::Label>() : nullptr;
    return label ? label->text : "(no label at " + path + ")";
  }
  std::string firstListed() {
    std::string rows = text("HUD/DetailsPanel/Card/Table/Column0");
    return rows.substr(0, rows.find('\n'));
  }
  void key(const char* name) {
    engine().input().setKey(name, true);
    frames(1);
    engine().input().setKey(name, false);
    frames(1);
  }
  void pointer(glm::vec2 at, bool down) {
    engine().input().setPointerPosition(at);
    engine().input().setPointerButton(down);
    frames(1);
  }

  RaceDetailsPanel* panel = nullptr;
};

TEST_F(RaceDetailsPanelTest, ALongListScrollsEveryWayAndKeepsItsTotal) {
  const int rows = panel->maxRows;
  ASSERT_LT(rows, kDrifts);
  EXPECT_EQ(firstListed(), "1");
  EXPECT_EQ(panel->rowCount(), kDrifts);
  const std::string total = text("HUD/DetailsPanel/Card/Total");
  EXPECT_EQ(total.rfind("Total: ", 0), 0u) << total;
  EXPECT_NE(total.find(fmt::format("drifts 1–{} of {}", rows, kDrifts)), std::string::npos) << total;
  EXPECT_TRUE(engine().scene().find("HUD/DetailsPanel/Card/ScrollDown")->activeSelf());

  // A notch of the wheel towards the player moves three rows down; away, back up.
  engine().input().addScroll(-1.0f);
  frames(1);
  EXPECT_EQ(panel->firstRow(), 3);
  EXPECT_EQ(firstListed(), "4");
  engine().input().addScroll(2.0f);
  frames(1);
  EXPECT_EQ(panel->firstRow(), 0) << "not above the first";

  key("PageDown");
  EXPECT_EQ(panel->firstRow(), rows - 1);
  key("PageUp");
  EXPECT_EQ(panel->firstRow(), 0);

  // The down button, pressed as often as a player may, stops with the last drift in view.
  for (int i = 0; i < 10; ++i) panel->ScrollDown();
  EXPECT_EQ(panel->firstRow(), kDrifts - rows);
  EXPECT_NE(text("HUD/DetailsPanel/Card/Total").find(fmt::format("drifts {}–{} of {}", kDrifts - rows + 1, kDrifts, kDrifts)),
            std::string::npos);
  std::string lastRows = text("HUD/DetailsPanel/Card/Table/Column0");
  EXPECT_EQ(lastRows.substr(lastRows.rfind('\n') + 1), fmt::format("{}", kDrifts));

  // A finger dragged down the list brings the drifts above back into view.
  glm::vec2 screen = glm::vec2(engine().input().screenSize());
  glm::vec2 at = screen * 0.5f;
  pointer(at, true);
  for (int i = 1; i <= 10; ++i) pointer(at + glm::vec2(0, 30.0f * float(i)), true);
  pointer(at + glm::vec2(0, 300.0f), false);
  EXPECT_LT(panel->firstRow(), kDrifts - rows - 3) << "the drag moved the list";
  EXPECT_GT(panel->firstRow(), 0) << "by about the rows it passed, not to the top";
}

// A race that fits in the table shows no scroll buttons and no range.
TEST_F(RaceDetailsPanelTest, AShortListHasNothingToScroll) {
  auto* race = Vexa_GameplayManager::Instance();
  race->currentPlayerCar->gameObject().getComponent<Vexa_PlayerManager>()->driftLog.clear();
  panel->Open();
  frames(1);
  EXPECT_EQ(text("HUD/DetailsPanel/Card/Total"), "No drift earned points in this race");
  EXPECT_FALSE(engine().scene().find("HUD/DetailsPanel/Card/ScrollUp")->activeSelf());
  EXPECT_FALSE(engine().scene().find("HUD/DetailsPanel/Card/ScrollDown")->activeSelf());
  engine().input().addScroll(-1.0f);
  frames(1);
  EXPECT_EQ(panel->firstRow(), 0);
}

}  // namespace
