/*
 * Measures the race HUD's panels and texts as screen boxes at several screen sizes, without
 * drawing anything. One test compares the panels of each page with their holder and with one
 * another, one follows the pause card's items from top to bottom, and one compares laid-out text
 * with the box it sits in. Panel boxes come from boxOf() in screen pixels, while stack paddings
 * and text sizes are in canvas units, so the canvas scale has to be applied before the two are
 * compared.
 */
#include "HudFixture.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "ui/VerticalStack.h"

#include <algorithm>

namespace hudtest {
namespace {

struct ScreenBox {
  glm::vec2 min, max;
  // The comparisons are strict, so panels that merely share an edge do not overlap: one ending at
  // x = 100 and another starting at 100 pass.
  bool overlaps(const ScreenBox& o) const { return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y; }
  bool inside(const ScreenBox& o) const {
    // Half a pixel of tolerance, so that rounding in the scaled layout does not count as leaving
    // the holder.
    const float slack = 0.5f;
    return min.x >= o.min.x - slack && min.y >= o.min.y - slack && max.x <= o.max.x + slack && max.y <= o.max.y + slack;
  }
};

// One page of the HUD: the panels that are on screen together, and what holds them.
struct Page {
  const char* container;  // "" for the whole screen
  // Paths below the HUD object, since object() puts "HUD/" in front of them.
  std::vector<const char*> parts;
};

class HudLayout : public HudFixture {
 protected:
  ScreenBox boxOf(const std::string& path, glm::vec2 screen) {
    auto corners = eng::RectTransform::frameOf(object(path), screen).screenCorners();
    // Starts from a real corner rather than from zero, which would stretch the box to the screen's
    // origin. Taking the minimum and maximum over the corners makes their order irrelevant.
    ScreenBox box{corners[0], corners[0]};
    for (auto& c : corners) {
      box.min = glm::min(box.min, c);
      box.max = glm::max(box.max, c);
    }
    return box;
  }
};

TEST_F(HudLayout, NoPanelsOverlapOrLeaveTheScreenFromWideToSquareScreens) {
  loadRace();
  // A container is a matter of area, not of parentage: Combo has to lie within Time's box although
  // its path is not under Time. Listing a panel beside its own child, as with Combo and its
  // Caption, demands that the child sit outside the panel's box.
  const Page pages[] = {
      {"", {"GamePlayPanel/Targets", "GamePlayPanel/TotalPointsPanel", "GamePlayPanel/Time",
            "GamePlayPanel/CurrentPointsPanel", "GamePlayPanel/Wallet", "GamePlayPanel/PauseButton",
            "GamePlayPanel/SpeedGauge"}},
      {"GamePlayPanel/Time", {"GamePlayPanel/Time/CountDown", "GamePlayPanel/Combo", "GamePlayPanel/Combo/Caption"}},
      {"", {"GameOverPanel/Card"}},
      {"GameOverPanel/Card", {"GameOverPanel/Card/Title", "GameOverPanel/Card/StarsPanel", "GameOverPanel/Card/YourScore", "GameOverPanel/Card/CoinsPanel",
                              "GameOverPanel/Card/BonusPanel", "GameOverPanel/Card/ScoresPanel", "GameOverPanel/Card/Buttons"}},
      {"GameOverPanel/Card/Buttons", {"GameOverPanel/Card/Buttons/Restart", "GameOverPanel/Card/Buttons/Replay",
                                      "GameOverPanel/Card/Buttons/Details", "GameOverPanel/Card/Buttons/Quit"}},
      {"", {"DetailsPanel/Card"}},
      {"DetailsPanel/Card", {"DetailsPanel/Card/Title", "DetailsPanel/Card/Graph", "DetailsPanel/Card/Table",
                             "DetailsPanel/Card/Total", "DetailsPanel/Card/Close"}},
      {"", {"ReplayPanel/Banner", "ReplayPanel/Buttons"}},
      {"", {"OptionsPanel/Card"}},
      {"OptionsPanel/Card", {"OptionsPanel/Card/Title", "OptionsPanel/Card/Resume", "OptionsPanel/Card/Restart",
                             "OptionsPanel/Card/Quit", "OptionsPanel/Card/SkipIntro"}},
      // A free ride's pause card: Finish and what it keeps take the skip-intro switch's place.
      {"OptionsPanel/Card", {"OptionsPanel/Card/Title", "OptionsPanel/Card/Resume", "OptionsPanel/Card/Restart",
                             "OptionsPanel/Card/Quit", "OptionsPanel/Card/Finish", "OptionsPanel/Card/FinishHint"}},
  };
  // The widths run from about 2.37 times the height (2560x1080) down to 1.33 times (1024x768 and
  // 800x600).
  const glm::vec2 screens[] = {{1920, 1080}, {1280, 720}, {2560, 1080}, {1024, 768}, {800, 600}};
  for (glm::vec2 screen : screens) {
    SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
    for (const Page& page : pages) {
      // An empty container string starts with its terminating zero, which tests false and selects
      // the whole screen.
      ScreenBox holder = *page.container ? boxOf(page.container, screen) : ScreenBox{{0, 0}, screen};
      for (std::size_t i = 0; i < page.parts.size(); ++i) {
        ScreenBox a = boxOf(page.parts[i], screen);
        EXPECT_TRUE(a.inside(holder)) << page.parts[i] << " leaves " << (*page.container ? page.container : "the screen");
        // Starting at i + 1 compares each pair once and keeps a panel from being tested against
        // itself.
        for (std::size_t j = i + 1; j < page.parts.size(); ++j)
          EXPECT_FALSE(a.overlaps(boxOf(page.parts[j], screen))) << page.parts[i] << " covers " << page.parts[j];
      }
    }
  }
}

// The pause card holds what each kind of race shows on it (a timed race its switches, a free
// ride its Finish button and what it keeps), top to bottom with no empty band and no overlap.
TEST_F(HudLayout, ThePauseCardClosesUpOnWhatEachKindOfRaceShows) {
  for (const char* gameType : {"CountDown", "FreeRide"}) {
    SCOPED_TRACE(gameType);
    // Has to be set before loadRace(), which writes raceManager into the scene file it then loads.
    raceManager["gameType"] = gameType;
    loadRace();
    runUntilStarted();
    race()->Pause();
    frames(1);
    eng::GameObject& card = object("OptionsPanel/Card");
    const auto* stack = card.getComponent<VerticalStack>();
    ASSERT_NE(stack, nullptr);
    std::vector<std::string> shownItems;
    // The gap check below takes the children's order as their order from top to bottom. Hidden
    // items are left out, so a gap kept open for one of them shows up as too large.
    for (const auto& child : card.children())
      if (child->activeSelf()) shownItems.push_back("OptionsPanel/Card/" + child->name);
    // Without a minimum, an empty list would skip the gap checks altogether.
    ASSERT_GE(shownItems.size(), 5u);
    EXPECT_EQ(std::count(shownItems.begin(), shownItems.end(), "OptionsPanel/Card/Finish"),
              std::string(gameType) == "FreeRide" ? 1 : 0);
    for (glm::vec2 screen : {glm::vec2(1280, 720), glm::vec2(1024, 768), glm::vec2(800, 600)}) {
      SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
      // Turns the stack's paddings and spacing into pixels: a spacing of 20 at a scale of 0.5 has
      // to measure 10 on the screen.
      const float scale = card.getComponentInParent<eng::Canvas>(true)->effectiveScale(screen);
      const ScreenBox cardBox = boxOf("OptionsPanel/Card", screen);
      EXPECT_TRUE(cardBox.inside({{0, 0}, screen}));
      float above = cardBox.max.y;  // UI space: y grows upwards
      for (std::size_t i = 0; i < shownItems.size(); ++i) {
        const ScreenBox item = boxOf(shownItems[i], screen);
        // Negative when the item reaches up over the one before it, so the same check catches both
        // overlaps and empty bands.
        const float gap = above - item.max.y;
        const float allowed = (i == 0 ? stack->paddingTop : stack->spacing) * scale;
        EXPECT_NEAR(gap, allowed, 1.0f) << "above " << shownItems[i];
        // With a card top at 600, a padding of 20 and an item 40 high, the item spans 580 to 540.
        // The next gap is then measured from 540, not from the card's top.
        above = item.min.y;
      }
      // After the loop, above is the bottom edge of the last item, so this fails if the card keeps
      // a height meant for more items.
      EXPECT_NEAR(above - cardBox.min.y, stack->paddingBottom * scale, 1.0f) << "below the last item";
    }
    race()->Pause();
  }
}

// Every text of every page, shown or not, fits its own box from wide to square screens, with
// the longest figures a race puts in them (a clock of minutes, a five-digit drift, six-digit coins).
TEST_F(HudLayout, EveryTextFitsItsBoxFromWideToSquareScreens) {
  loadRace();
  const std::pair<const char*, const char*> longest[] = {
      {"GamePlayPanel/CurrentPointsPanel/CurrentPoints", "88888"},
      {"GamePlayPanel/TotalPointsPanel/TotalPoints", "Total Score: 888888"},
      {"GamePlayPanel/Wallet/Coins", "888888"},
  };
  // The texts are written straight into the labels and no frame runs before they are measured, so
  // no HUD update can replace them with the race's own figures.
  for (auto [path, text] : longest)
    if (eng::GameObject* found = engine().scene().find(std::string("HUD/") + path))
      if (auto* label = found->getComponent<eng::Label>()) label->text = text;
  const glm::vec2 screens[] = {{1920, 1080}, {1280, 720}, {2560, 1080}, {1024, 768}, {800, 600}};
  for (glm::vec2 screen : screens) {
    SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
    // Passing true brings in labels on inactive panels too, so no page has to be opened first.
    for (eng::Label* label : engine().scene().find("HUD")->getComponentsInChildren<eng::Label>(true)) {
      if (label->text.empty()) continue;
      auto* canvas = label->gameObject().getComponentInParent<eng::Canvas>(true);
      ASSERT_NE(canvas, nullptr);
      float scale = canvas->effectiveScale(screen);
      eng::UiFrame frame = eng::RectTransform::frameOf(label->gameObject(), screen);
      glm::vec2 box = frame.rect.max - frame.rect.min, text = label->laidOut(frame, scale).size;
      // The tolerance is one screen pixel expressed in canvas units: at a scale of 0.5 it is 2
      // units.
      EXPECT_TRUE(text.x <= box.x + 1 / scale && text.y <= box.y + 1 / scale)
          << label->gameObject().path() << " \"" << label->text << "\": " << text.x << "x" << text.y << " in " << box.x
          << "x" << box.y;
    }
  }
}

}  // namespace
}  // namespace hudtest
