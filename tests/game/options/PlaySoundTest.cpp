/*
 * Checks the component that plays interface sounds: where it finds its audio source, how it picks
 * pitch and volume for a play, what it does with missing clips and how its fields load from a
 * scene. Apart from the last test, objects are made directly in the engine's scene and no frame is
 * run.
 */
#include "OptionsAudioFixture.h"

#include "options/Vexa_PlaySound.h"

namespace {

using optionstest::OptionsAudioTest;

TEST_F(OptionsAudioTest, PlaySoundUsesTheOwnSourceOrAddsOne) {
  auto& bare = engine().scene().createObject("Bare");
  auto& player = bare.addComponent<Vexa_PlaySound>();
  ASSERT_NE(player.source.get(), nullptr);
  EXPECT_EQ(player.source.get(), bare.getComponent<eng::AudioSource>());

  auto& withSource = engine().scene().createObject("WithSource");
  auto& own = withSource.addComponent<eng::AudioSource>();
  // The source was added before the player, so the player must take that one; the count below
  // shows that no second source appeared.
  EXPECT_EQ(withSource.addComponent<Vexa_PlaySound>().source.get(), &own);
  EXPECT_EQ(withSource.getComponents<eng::AudioSource>().size(), 1u);
}

TEST_F(OptionsAudioTest, PlaySoundPitchFollowsTheTimeScaleAndOneShotsOverlap) {
  auto& object = engine().scene().createObject("Button");
  auto& player = object.addComponent<Vexa_PlaySound>();
  player.sounds = {clip("sounds/slide.wav"), clip("sounds/crash.wav")};
  player.volume = 0.6f;
  engine().time().setTimeScale(0.5f);
  // The starting values lie outside the expected range on the far sides, so the first play
  // replaces both.
  float lowest = 1, highest = 0;
  for (int i = 0; i < 50; ++i) {
    player.PlayCurrentSound();
    lowest = std::min(lowest, player.source->pitch());
    highest = std::max(highest, player.source->pitch());
  }
  // At a time scale of 0.5 the limits 0.45 and 0.55 are 0.9 and 1.1 times the scale.
  EXPECT_GE(lowest, 0.45f);
  EXPECT_LE(highest, 0.55f);
  EXPECT_GT(highest - lowest, 0.05f) << "the pitch varies from play to play";
  EXPECT_FLOAT_EQ(player.source->volume(), 0.6f);
  // No frame passes between the plays, so none of the 50 voices has had time to end.
  EXPECT_EQ(player.source->voiceCount(), 50u);
}

TEST_F(OptionsAudioTest, PlaySoundSkipsAnEmptySlot) {
  auto& object = engine().scene().createObject("Button");
  auto& player = object.addComponent<Vexa_PlaySound>();
  player.PlayCurrentSound();  // no clips at all
  player.sounds = {nullptr};
  player.PlayCurrentSound();
  EXPECT_EQ(player.source->voiceCount(), 0u);
  EXPECT_FLOAT_EQ(player.source->pitch(), 1.0f) << "nothing was changed for a skipped play";
}

TEST_F(OptionsAudioTest, PlaySoundReadsItsFieldsFromAScene) {
  write("scenes/ui.json", R"({"objects":[{"name":"Button","components":[
      {"type":"Vexa_PlaySound","sounds":["sounds/slide.wav",null],"pitchRange":[1.0,1.2],"volume":0.3}]}]})");
  // Replaces the fixture's scene list, so index 0 means this scene once the settings are loaded
  // again.
  write("build.json", R"({"scenes":[{"name":"UI","kind":"menu","file":"scenes/ui.json"}]})");
  engine().loadProjectSettings();
  engine().loadSceneNow(0);
  auto* player = engine().scene().find("Button")->getComponent<Vexa_PlaySound>();
  ASSERT_NE(player, nullptr);
  // A null entry keeps its slot in the list and is not dropped.
  ASSERT_EQ(player->sounds.size(), 2u);
  EXPECT_EQ(player->sounds[0], clip("sounds/slide.wav"));
  EXPECT_EQ(player->sounds[1], nullptr);
  EXPECT_EQ(player->pitchRange, glm::vec2(1.0f, 1.2f));
  EXPECT_FLOAT_EQ(player->volume, 0.3f);
}

}  // namespace
