/*
 * Checks that one music manager lives through scene changes and picks the track by the kind of
 * scene. A test loads scenes by their index in the fixture's build.json (0 is the menu, 1 and 2
 * are races) and reads the source of the surviving manager. Positions come from counted frames of
 * a sixtieth of a second.
 */
#include "OptionsAudioFixture.h"

#include "options/Vexa_SoundtrackManager.h"

namespace {

using optionstest::OptionsAudioTest;

class SoundtrackTest : public OptionsAudioTest {
 protected:
  // Loads the scene between frames, as the engine does, and runs its first frame.
  void enter(int buildIndex) {
    engine().loadSceneNow(buildIndex);
    frames(1);
  }
  // Runs no frame, so a test can read the position at exactly 0 right after the switch.
  void load(int buildIndex) { engine().loadSceneNow(buildIndex); }
  eng::AudioSource& music() {
    auto* manager = Vexa_SoundtrackManager::Instance();
    EXPECT_NE(manager, nullptr);
    EXPECT_NE(manager->audioSource.get(), nullptr);
    return *manager->audioSource;
  }
  std::size_t managers() { return engine().scene().findAllActive<Vexa_SoundtrackManager>().size(); }
};

TEST_F(SoundtrackTest, RacesKeepTheGameplayTrackAndTheMenuStartsItsOwnOver) {
  enter(0);
  EXPECT_EQ(music().clip(), clip("sounds/menu.wav"));
  EXPECT_TRUE(music().isPlaying());
  frames(30);

  load(1);
  EXPECT_EQ(music().clip(), clip("sounds/race.wav"));
  EXPECT_FLOAT_EQ(music().time(), 0.0f) << "a new track starts from its beginning";
  frames(30);
  float into = music().time();
  // 30 frames of 1/60 s make 0.5 s, well inside the 2 s race clip.
  EXPECT_NEAR(into, 0.5f, 1e-3f);

  // The pointer is kept to show that the next scene's manager does not take over.
  auto* manager = Vexa_SoundtrackManager::Instance();
  enter(2);
  EXPECT_EQ(Vexa_SoundtrackManager::Instance(), manager) << "the first manager lives on";
  EXPECT_EQ(managers(), 1u) << "the second race's own manager removed itself";
  EXPECT_EQ(music().clip(), clip("sounds/race.wav"));
  EXPECT_TRUE(music().isPlaying());
  EXPECT_GE(music().time(), into) << "the same track plays on without a restart";

  frames(30);
  load(0);
  EXPECT_EQ(music().clip(), clip("sounds/menu.wav"));
  EXPECT_FLOAT_EQ(music().time(), 0.0f);
  frames(1);
  EXPECT_TRUE(music().isPlaying());
  EXPECT_EQ(managers(), 1u);
}

TEST_F(SoundtrackTest, PausedListenerPausesTheMusic) {
  enter(0);
  EXPECT_FALSE(music().ignoreListenerPause()) << "the scene's setting is overruled";
  EXPECT_FALSE(music().ignoreListenerVolume());
  // A second source on the same clip that keeps ignoring the pause shows that the listener is what
  // stops the music.
  auto& pauseMenu = engine().scene().createObject("Pause Menu").addComponent<eng::AudioSource>();
  pauseMenu.setIgnoreListenerPause(true);
  pauseMenu.setClip(clip("sounds/menu.wav"));
  pauseMenu.play();
  frames(30);
  float atPause = music().time();
  eng::AudioListener::pause();
  frames(60);
  EXPECT_FLOAT_EQ(music().time(), atPause);
  // It plays through 30 frames before the pause and 60 during it: 90 frames, or 1.5 s.
  EXPECT_NEAR(pauseMenu.time(), 1.5f, 1e-3f) << "a source that ignores the pause plays on";
  eng::AudioListener::unPause();
  frames(30);
  EXPECT_NEAR(music().time(), atPause + 0.5f, 1e-3f);
}

// A manager's first start plays the menu track whatever the scene is; the kind of scene counts
// from the next change on.
TEST_F(SoundtrackTest, ManagerFirstStartedInARacePlaysTheMenuTrackUntilTheSceneChanges) {
  enter(1);
  EXPECT_EQ(music().clip(), clip("sounds/menu.wav"));
  EXPECT_TRUE(music().isPlaying());
  enter(2);
  EXPECT_EQ(music().clip(), clip("sounds/race.wav"));
}

TEST_F(SoundtrackTest, MusicKeepsItsSceneLoopingAndVolume) {
  enter(0);
  EXPECT_TRUE(music().loop());
  EXPECT_FLOAT_EQ(music().volume(), 0.5f);
  // 200 frames are about 3.3 s, so without looping the source would have stopped.
  frames(200);  // past the 3 s menu track
  EXPECT_TRUE(music().isPlaying());
}

}  // namespace
