#include "HudFixture.h"

#include "engine/ui/RectTransform.h"

namespace hudtest {
namespace {

// The pages as a player sees them on a 4:3 screen; the frames are kept under the build folder
// (hud-look/) so that the layout can be looked at.
class HudLook : public HudFixture {
 protected:
  static constexpr glm::ivec2 kScreen{1024, 768};

  void keep(eng::Renderer& renderer, const std::string& name) {
    auto folder = std::filesystem::path(DRIFT_BINARY_DIR) / "hud-look";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(renderer.renderScreenshot((folder / (name + ".png")).string()));
  }
  // The drawn colour at the centre of a HUD element.
  glm::vec3 colourAt(eng::Renderer& renderer, const std::string& path) {
    glm::ivec2 size;
    std::vector<std::uint8_t> pixels = renderer.readPixels(size);
    glm::vec2 centre = eng::RectTransform::frameOf(object(path), glm::vec2(kScreen)).toScreenPoint({0, 0});
    int x = int(centre.x), row = size.y - 1 - int(centre.y);  // UI space has y up, the rows go down
    const std::uint8_t* p = &pixels[(std::size_t(row) * size.x + x) * 4];
    return glm::vec3(p[0], p[1], p[2]) / 255.0f;
  }
};

TEST_F(HudLook, TheResultsPageShowsTheStarsEarnedInGoldAndTheRestDim) {
  raceManager["record"] = true;  // so that the replay overlay can be shown too
  loadRace();
  eng::Renderer& renderer = openRenderer(kScreen);
  runUntilStarted();
  scorer()->totalDriftPoints = 5000;  // exactly the second target
  frames(1);
  keep(renderer, "in-race-4x3");
  race()->FinishRace();
  frames(150);  // every panel has slid in
  keep(renderer, "results-4x3");
  for (const char* star : {"GameOverPanel/Card/StarsPanel/Slot1/Star1", "GameOverPanel/Card/StarsPanel/Slot2/Star2"}) {
    glm::vec3 gold = colourAt(renderer, star);
    EXPECT_GT(gold.r, 0.8f) << star;
    EXPECT_LT(gold.b, 0.4f) << star;
  }
  glm::vec3 dim = colourAt(renderer, "GameOverPanel/Card/StarsPanel/Slot3");
  EXPECT_LT(dim.r, 0.4f);
  EXPECT_GT(dim.b, dim.r) << "an empty slot is grey-blue, not gold";
  race()->Replay();
  frames(2);
  EXPECT_TRUE(shown("ReplayPanel"));
  EXPECT_FALSE(shown("GameOverPanel"));
  keep(renderer, "replay-4x3");
}

}  // namespace
}  // namespace hudtest
