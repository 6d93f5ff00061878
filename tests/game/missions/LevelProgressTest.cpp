// The unlock rule, the level-select screen's buttons and the scene buttons of a mission.
#include "MissionFixture.h"
#include "engine/ui/Button.h"
#include "missions/FinishTrigger.h"
#include "missions/LevelsManagers.h"
#include "missions/LoadLevel.h"

namespace missiontest {
namespace {

struct UnlockCase {
  const char* what;
  int storedBefore;  // -1: no "levels" key
  int wonBuildIndex;
  int storedAfter;
};

class UnlockRuleTest : public MissionTest, public ::testing::WithParamInterface<UnlockCase> {};

// Every winning trigger runs the rule; the finish line stands for all four.
TEST_P(UnlockRuleTest, WinningStoresTheNextIndexButNeverLowers) {
  const UnlockCase& c = GetParam();
  // A storedBefore of -1 skips the write, so the rule meets a store without the key and not one
  // that holds -1.
  if (c.storedBefore >= 0) prefs.setInt("levels", c.storedBefore);
  enterLevel(c.wonBuildIndex);
  auto& finish = scene().createObject("Finish").addComponent<FinishTrigger>();
  // The trigger is called directly, so no physics step is needed. The finish has no panels
  // assigned here, and the unlock rule must work without them.
  finish.onTriggerEnter(tagged("Player"));
  // The fallback of -1 keeps a key that was never written apart from a stored 0.
  EXPECT_EQ(prefs.getInt("levels", -1), c.storedAfter) << c.what;
}

// The result is the larger of the stored value and the won index plus one. With 2 stored, a win at
// index 3 gives 4. With 4 stored, a win at index 1 would give 2, so 4 stays.
INSTANTIATE_TEST_SUITE_P(Cases, UnlockRuleTest,
                         ::testing::Values(UnlockCase{"fresh store, win at index 0", -1, 0, 1},
                                           UnlockCase{"fresh store, win at index 1", -1, 1, 2},
                                           UnlockCase{"levels 2, win at index 3", 2, 3, 4},
                                           UnlockCase{"levels 4, win at index 1 changes nothing", 4, 1, 4},
                                           UnlockCase{"levels 2, win at index 2", 2, 2, 3}));

// One store lives through both scene loads. The win at index 3 raises 2 to 4, and the later win at
// index 1 offers only 2, which must not replace it.
TEST_F(MissionTest, WinningIndexThreeThenOneKeepsTheHigherValue) {
  prefs.setInt("levels", 2);
  enterLevel(3);
  scene().createObject("Finish").addComponent<FinishTrigger>().UnLockLevel();
  EXPECT_EQ(prefs.getInt("levels"), 4);
  enterLevel(1);
  scene().createObject("Finish").addComponent<FinishTrigger>().UnLockLevel();
  EXPECT_EQ(prefs.getInt("levels"), 4);
}

// The level-select screen with eight buttons.
class LevelSelectTest : public MissionTest {
 protected:
  LevelsManagers& screen(int buttonCount = 8) {
    // The object is created unborn so that the manager's button list is complete before
    // bringToLife starts it. On a live object the manager could start with an empty or partial
    // row.
    eng::GameObject& object = scene().createUnborn("Levels");
    auto& manager = object.addComponent<LevelsManagers>();
    for (int i = 0; i < buttonCount; ++i) {
      auto& button = scene().createObject("Level" + std::to_string(i + 1), &object).addComponent<eng::Button>();
      // The test keeps plain pointers beside the manager's own references. They are good only
      // while the current scene lives, so a test that loads another scene has to clear this list
      // first.
      buttons.push_back(&button);
      manager.buttons.emplace_back(&button);
    }
    scene().bringToLife(object);
    frames(1);  // the screen opens its buttons before its first frame
    return manager;
  }
  int openButtons() const {
    int open = 0;
    for (auto* b : buttons) open += b->interactable ? 1 : 0;
    return open;
  }
  // Checks which buttons are open, where openButtons only counts them. For a count of 3, indices 0
  // to 2 must be interactable and the rest must not, so three open buttons elsewhere in the row
  // would fail.
  bool onlyFirstOpen(int count) const {
    for (int i = 0; i < int(buttons.size()); ++i)
      if (buttons[std::size_t(i)]->interactable != (i < count)) return false;
    return true;
  }
  std::vector<eng::Button*> buttons;
};

// Without a stored value the screen falls back to 1 in memory. Looking at the level list must not
// create the key.
TEST_F(LevelSelectTest, FreshStoreOpensOnlyTheFirstButtonAndWritesNothing) {
  LevelsManagers& manager = screen();
  EXPECT_TRUE(onlyFirstOpen(1));
  EXPECT_EQ(manager.levelUnLock, 1);
  EXPECT_EQ(manager.currentLevel, 1);
  EXPECT_FALSE(prefs.hasKey("levels"));
}

TEST_F(LevelSelectTest, StoredValueOpensThatManyButtonsWithinTheRow) {
  struct Case {
    int stored;
    int open;
  };
  // Zero and negative values open nothing, and 20 stops at the eight buttons that exist instead of
  // running past the end of the row.
  for (Case c : {Case{0, 0}, Case{-3, 0}, Case{3, 3}, Case{8, 8}, Case{20, 8}}) {
    // The next enterLevel replaces the scene that owns the buttons of the previous case, so their
    // pointers are dropped first. The value is stored before screen() because the manager reads it
    // when it starts.
    buttons.clear();
    prefs.setInt("levels", c.stored);
    enterLevel(0);
    screen();
    EXPECT_EQ(openButtons(), c.open) << "levels " << c.stored;
    EXPECT_TRUE(onlyFirstOpen(c.open)) << "levels " << c.stored;
  }
}

TEST_F(LevelSelectTest, UnLockLevelOpensOneMoreUpToTheLevelCount) {
  prefs.setInt("levels", 5);
  LevelsManagers& manager = screen();
  manager.UnLockLevel();
  EXPECT_EQ(prefs.getInt("levels"), 6);
  EXPECT_EQ(openButtons(), 6);
  // currentLevel keeps the 5 read when the screen opened, although the store and the row have
  // moved on to 6.
  EXPECT_EQ(manager.currentLevel, 5);

  prefs.setInt("levels", 8);
  // The manager does not notice the direct write of 8, so UIUpdate brings it up to date before the
  // limit is tried. With all eight levels open, UnLockLevel must leave the store at 8.
  manager.UIUpdate();
  manager.UnLockLevel();
  EXPECT_EQ(prefs.getInt("levels"), 8);
  EXPECT_EQ(openButtons(), 8);
}

TEST_F(LevelSelectTest, UIUpdateRereadsTheStore) {
  LevelsManagers& manager = screen();
  prefs.setInt("levels", 4);
  EXPECT_EQ(openButtons(), 1) << "the screen does not watch the store";
  manager.UIUpdate();
  EXPECT_EQ(openButtons(), 4);
}

// A load asked for by a button takes effect during the next frame, hence one frame before each
// check. The load also takes the old Mission object with it, so each step makes a new LoadLevel
// and doesn't reuse the first reference.
TEST_F(MissionTest, LoadLevelButtonsLoadByBuildIndex) {
  enterLevel(2);
  auto& buttons = scene().createObject("Mission").addComponent<LoadLevel>();
  buttons.NextLevel();
  frames(1);
  EXPECT_EQ(scene().buildIndex(), 3);
  scene().createObject("Mission").addComponent<LoadLevel>().Restart();
  frames(1);
  EXPECT_EQ(scene().buildIndex(), 3);
  scene().createObject("Mission").addComponent<LoadLevel>().MainMenu();
  frames(1);
  EXPECT_EQ(scene().buildIndex(), 0);
  scene().createObject("Mission").addComponent<LoadLevel>().LoadLevelNumber(2);
  frames(1);
  EXPECT_EQ(scene().buildIndex(), 2);
}

// Past the last scene, or to an index not in the build: logged, the game runs on where it is.
TEST_F(MissionTest, LoadingAnIndexNotInTheBuildKeepsTheScene) {
  // Index 3 is the last scene of the fixture's build, so NextLevel asks for 4, the number expected
  // in the log line.
  enterLevel(3);
  auto& buttons = scene().createObject("Mission").addComponent<LoadLevel>();
  buttons.NextLevel();
  frames(2);
  EXPECT_EQ(scene().buildIndex(), 3);
  EXPECT_NE(scene().find("Mission"), nullptr) << "the scene was not replaced";
  EXPECT_TRUE(logged("no scene of build index 4"));
  // The same component can be used again here because the refused load left its scene alive.
  buttons.LoadLevelNumber(-1);
  frames(2);
  EXPECT_EQ(scene().buildIndex(), 3);
}

// A scene loaded after PauseGame 0 starts paused; PauseGame 1 lets it run again.
TEST_F(MissionTest, PauseGameSetsTheTimeScaleAcrossLoads) {
  // The time scale belongs to the engine's clock and not to a scene, so it survives the load. The
  // load itself must still go through while the scale is 0, or the pause would block the next
  // level.
  enterLevel(1);
  auto& buttons = scene().createObject("Mission").addComponent<LoadLevel>();
  buttons.PauseGame(0);
  buttons.NextLevel();
  frames(1);
  EXPECT_EQ(scene().buildIndex(), 2);
  EXPECT_EQ(engine().time().timeScale(), 0.0f);
  scene().createObject("Mission").addComponent<LoadLevel>().PauseGame(1);
  EXPECT_EQ(engine().time().timeScale(), 1.0f);
}

}  // namespace
}  // namespace missiontest
