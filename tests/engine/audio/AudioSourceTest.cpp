// Playback state on the frame clock. Every test runs with no device and with OpenAL's null
// output: the two must agree, since headless runs time things by what the sources report.
#include "AudioFixture.h"

#include "engine/audio/AudioMixerGroup.h"

using audiotest::tone;
using Output = eng::AudioSystem::Output;

namespace {

// Each TEST_P below runs once per Output value. The base class's TearDown also fails a test when
// an Error line was logged while it ran, so a test can pass its own checks and still be reported.
class AudioSourceTest : public audiotest::AudioTest, public ::testing::WithParamInterface<Output> {
 protected:
  void SetUp() override { startEngine(GetParam()); }
};

// The lambda supplies the last part of each test's name, so a failure shows which output
// disagreed, as in LoopWrapsAroundAndNeverEnds/NoDevice.
INSTANTIATE_TEST_SUITE_P(Outputs, AudioSourceTest, ::testing::Values(Output::None, Output::Default),
                         [](const auto& info) { return info.param == Output::None ? "NoDevice" : "NullDevice"; });

TEST_P(AudioSourceTest, ClipEndsAfterItsLengthOfRealTimeAtItsPitch) {
  struct Case {
    float pitch;
    float timeScale;
    int framesStillPlaying;  // at 60 frames a second; a 0.5 s clip
  };
  // At pitch 1 the 0.5 s clip takes 30 frames, at pitch 2 it takes 15 and at pitch 0.5 it takes
  // 60. Each count is one less, so the clip must still play after that many frames and be over
  // after one more. The last row sets the time scale to 0 and expects the same 29, because sound
  // follows real time and not game time.
  const Case cases[] = {{1.0f, 1.0f, 29}, {2.0f, 1.0f, 14}, {0.5f, 1.0f, 59}, {1.0f, 0.0f, 29}};
  for (const auto& c : cases) {
    auto& source = sourceOn("s", tone(0.5f));
    source.setPitch(c.pitch);
    engine().time().setTimeScale(c.timeScale);
    source.play();
    frames(c.framesStillPlaying);
    EXPECT_TRUE(source.isPlaying()) << "pitch " << c.pitch << " time scale " << c.timeScale;
    frames(1);
    EXPECT_FALSE(source.isPlaying()) << "pitch " << c.pitch << " time scale " << c.timeScale;
    engine().scene().destroy(source.gameObject());
    frames(1);
  }
}

// The other tests call play() between frames, where the next frame counts in full. Here play()
// runs inside a frame's update, so that frame's 1/60 s must be left out: the time is still 0 after
// it, and 30 more frames bring it to 0.5 s.
TEST_P(AudioSourceTest, FrameThatStartsASoundDoesNotCountTowardsIt) {
  auto& source = sourceOn("s", tone(1.0f));
  struct Starter : eng::Component {
    eng::AudioSource* source;
    void onUpdate() override {
      if (source) source->play();
      // Cleared after the first update. Otherwise play() would start the clip over in each frame
      // and the time would not advance.
      source = nullptr;
    }
  };
  source.gameObject().addComponent<Starter>().source = &source;
  frames(1);
  EXPECT_FLOAT_EQ(source.time(), 0.0f);
  frames(30);
  EXPECT_NEAR(source.time(), 0.5f, 1e-4f);
}

TEST_P(AudioSourceTest, LoopWrapsAroundAndNeverEnds) {
  auto& source = sourceOn("s", tone(0.25f));
  source.setLoop(true);
  source.play();
  // The clip is 15 frames long, so 40 frames make two passes of 30 frames and leave the third 10
  // frames in, at 0.167 s.
  frames(40);  // 0.667 s: two and two-thirds loops
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(source.time(), 0.6667f - 0.5f, 1e-3f);
  // Turning looping off in mid-play lets the current pass finish. It has 5 frames left, so 6 are
  // enough to end it.
  source.setLoop(false);
  frames(6);
  EXPECT_FALSE(source.isPlaying());
}

// The music advances for 15 frames, is held for 30 and advances for 15 more, which gives 0.5 s.
// The ui source counts the held frames too and stands at 45 frames, or 0.75 s, when the pause
// ends. The pause belongs to the listener and is shared by all sources, so the fixture resets it
// after each test.
TEST_P(AudioSourceTest, ListenerPauseHoldsAllButSourcesThatIgnoreIt) {
  auto& music = sourceOn("music", tone(1.0f));
  auto& ui = sourceOn("ui", tone(1.0f));
  ui.setIgnoreListenerPause(true);
  music.play();
  ui.play();
  frames(15);
  eng::AudioListener::pause();
  frames(30);
  EXPECT_NEAR(music.time(), 0.25f, 1e-4f) << "a paused listener holds the music where it was";
  EXPECT_TRUE(music.isPlaying()) << "held, not stopped";
  EXPECT_NEAR(ui.time(), 0.75f, 1e-4f);
  eng::AudioListener::unPause();
  frames(15);
  EXPECT_NEAR(music.time(), 0.5f, 1e-4f);
}

TEST_P(AudioSourceTest, PauseStopAndPlayControlTheMainClip) {
  auto& source = sourceOn("s", tone(1.0f));
  source.play();
  frames(12);
  // A source's own pause makes isPlaying() false, whereas a listener pause leaves it true. The
  // position is kept either way: 12 frames give 0.2 s, the 12 paused ones add nothing, and 6 after
  // unPause() give 0.3 s.
  source.pause();
  EXPECT_FALSE(source.isPlaying());
  frames(12);
  EXPECT_NEAR(source.time(), 0.2f, 1e-4f);
  source.unPause();
  frames(6);
  EXPECT_NEAR(source.time(), 0.3f, 1e-4f);
  source.play();
  EXPECT_FLOAT_EQ(source.time(), 0.0f) << "play starts over";
  source.stop();
  EXPECT_FALSE(source.isPlaying());
  source.setTime(0.75f);
  source.play();
  EXPECT_FLOAT_EQ(source.time(), 0.75f) << "a time set while stopped is where play starts";
}

// No frame runs in this test, so the end and the wrap must be worked out by play() and setTime()
// themselves. For the loop, 0.6 s in a 0.5 s clip becomes 0.1 s.
TEST_P(AudioSourceTest, SeekingToTheEndEndsAClipButWrapsALoop) {
  auto& source = sourceOn("s", tone(0.5f));
  source.setTime(0.5f);
  source.play();
  EXPECT_FALSE(source.isPlaying()) << "started at its end";
  source.play();
  source.setTime(0.6f);
  EXPECT_FALSE(source.isPlaying()) << "moved past its end";
  source.setLoop(true);
  source.play();
  source.setTime(0.6f);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(source.time(), 0.1f, 1e-4f);
}

// The main clip is not started here, so isPlaying() must count one-shots as well. The first short
// one covers frames 0 to 15. The long and the second short one start at frame 6 and end at frames
// 36 and 21, so the voice count goes 3, 2, 1, 0 at frames 6, 15, 21 and 36.
TEST_P(AudioSourceTest, OneShotsOverlapAndEndOnTheirOwn) {
  auto& source = sourceOn("s", tone(1.0f));
  auto shortClip = tone(0.25f);
  auto longClip = tone(0.5f);
  source.playOneShot(shortClip, 0.5f);
  frames(6);
  source.playOneShot(longClip);
  source.playOneShot(shortClip);
  EXPECT_EQ(source.voiceCount(), 3u);
  EXPECT_TRUE(source.isPlaying());
  frames(9);  // the first ends at 0.25 s
  EXPECT_EQ(source.voiceCount(), 2u);
  frames(6);  // the second short one ends 0.25 s after its start
  EXPECT_EQ(source.voiceCount(), 1u);
  frames(15);
  EXPECT_EQ(source.voiceCount(), 0u);
  EXPECT_FALSE(source.isPlaying());
}

TEST_P(AudioSourceTest, StopSilencesOneShotsToo) {
  auto& source = sourceOn("s", tone(1.0f));
  source.play();
  source.playOneShot(tone(1.0f));
  source.stop();
  // Read without running a frame: stop() has to drop the main voice and the one-shot at once.
  EXPECT_EQ(source.voiceCount(), 0u);
}

TEST_P(AudioSourceTest, PlayOnAwakeStartsOnEnableAndDisableStops) {
  auto& source = sourceOn("s", tone(1.0f), true);
  EXPECT_FALSE(source.isPlaying()) << "the clip was set after the source was enabled";
  // Switching the object off and on enables the source again, this time with its clip in place,
  // which is what play-on-awake needs.
  source.gameObject().setActive(false);
  source.gameObject().setActive(true);
  EXPECT_TRUE(source.isPlaying());
  source.gameObject().setActive(false);
  EXPECT_FALSE(source.isPlaying());
  source.play();
  EXPECT_FALSE(source.isPlaying()) << "an inactive source cannot play";
}

TEST_P(AudioSourceTest, ChangingTheClipStopsButTheSameClipPlaysOn) {
  auto first = tone(1.0f);
  auto& source = sourceOn("s", first);
  source.play();
  frames(6);
  source.setClip(first);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(source.time(), 0.1f, 1e-4f);
  // This clip has the same samples as the first but is a separate object. Clips are told apart by
  // identity and not by content, so setting it stops playback.
  source.setClip(tone(1.0f));
  EXPECT_FALSE(source.isPlaying());
}

TEST_P(AudioSourceTest, PitchZeroHoldsTheSound) {
  auto& source = sourceOn("s", tone(0.1f));
  source.setPitch(0.0f);
  source.play();
  // Five times the length of the 6-frame clip. At pitch 0 the position does not move, so the end
  // is not reached.
  frames(30);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_FLOAT_EQ(source.time(), 0.0f);
}

// The expected gain is the product of the source's volume, the volumes of its group and the
// group's parent, the listener volume and the distance factor. The group row gives 0.5 * 0.8 =
// 0.4.
TEST_P(AudioSourceTest, GainMultipliesVolumeGroupListenerAndDistance) {
  auto group = std::make_shared<eng::AudioMixerGroup>("Effects", std::make_shared<eng::AudioMixerGroup>("Master"));
  group->setVolume(0.5f);
  group->parent()->setVolume(0.8f);
  camera();
  // One frame lets the listener take its pose from the camera at the origin, so the z value in
  // each row is the distance to the ear.
  frames(1);
  struct Case {
    const char* what;
    float volume;
    bool useGroup;
    float listenerVolume;
    bool ignoreListenerVolume;
    float blend;
    glm::vec3 at;
    float minDistance, maxDistance;
    bool mute;
    float expected;
  };
  // In 3D the factor is minDistance / distance, with the distance held between the two limits: 5 /
  // 20 = 0.25, and at 400 it is 5 / 50 = 0.1. A blend of 0.5 mixes the flat and the 3D factor: 0.5
  // * 1 + 0.5 * 0.25 = 0.625.
  const Case cases[] = {
      {"plain", 0.6f, false, 1.0f, false, 0.0f, {0, 0, 0}, 1, 500, false, 0.6f},
      {"group and its parent", 1.0f, true, 1.0f, false, 0.0f, {0, 0, 0}, 1, 500, false, 0.4f},
      {"listener volume", 0.5f, false, 0.5f, false, 0.0f, {0, 0, 0}, 1, 500, false, 0.25f},
      {"ignoring listener volume", 0.5f, false, 0.0f, true, 0.0f, {0, 0, 0}, 1, 500, false, 0.5f},
      {"2D ignores distance", 1.0f, false, 1.0f, false, 0.0f, {0, 0, 100}, 1, 500, false, 1.0f},
      {"3D inside min distance", 1.0f, false, 1.0f, false, 1.0f, {0, 0, 2}, 5, 50, false, 1.0f},
      {"3D falls off as min/distance", 1.0f, false, 1.0f, false, 1.0f, {0, 0, 20}, 5, 50, false, 0.25f},
      {"3D stops fading at max distance", 1.0f, false, 1.0f, false, 1.0f, {0, 0, 400}, 5, 50, false, 0.1f},
      {"max below min: full within min", 1.0f, false, 1.0f, false, 1.0f, {0, 0, 4}, 5, 0, false, 1.0f},
      {"min distance 0 is silent away from the ear", 1.0f, false, 1.0f, false, 1.0f, {0, 0, 1}, 0, 50, false, 0.0f},
      {"half blend", 1.0f, false, 1.0f, false, 0.5f, {0, 0, 20}, 5, 50, false, 0.625f},
      {"mute", 1.0f, false, 1.0f, false, 0.0f, {0, 0, 0}, 1, 500, true, 0.0f},
  };
  for (const auto& c : cases) {
    auto& source = sourceOn("s", tone(1.0f));
    source.gameObject().setPosition(c.at);
    source.setVolume(c.volume);
    if (c.useGroup) source.setOutputAudioMixerGroup(group);
    // The listener volume outlives the source, so each row sets it again; otherwise the 0 of one
    // row would silence the next.
    eng::AudioListener::setVolume(c.listenerVolume);
    source.setIgnoreListenerVolume(c.ignoreListenerVolume);
    source.setSpatialBlend(c.blend);
    source.setMinDistance(c.minDistance);
    source.setMaxDistance(c.maxDistance);
    source.setMute(c.mute);
    EXPECT_NEAR(source.audibleGain(), c.expected, 1e-5f) << c.what;
    engine().scene().destroy(source.gameObject());
    frames(1);
  }
}

TEST_P(AudioSourceTest, ListenerFollowsTheMainCameraAfterTheFrame) {
  auto& cam = camera({1, 2, 3});
  frames(1);
  EXPECT_EQ(eng::AudioListener::pose().position, glm::vec3(1, 2, 3));
  cam.setPosition({1, 2, 4});
  frames(1);
  EXPECT_EQ(eng::AudioListener::pose().position, glm::vec3(1, 2, 4));
  // The camera moved 1 unit along z in a frame of 1/60 s, hence 60 units per second.
  EXPECT_NEAR(eng::AudioListener::pose().velocity.z, 60.0f, 1e-2f);
  // The old camera gives up the tag before the new one is made, so one object at a time is tagged
  // as the main camera.
  cam.tag = "Untagged";
  auto& other = camera({9, 9, 9});
  frames(1);
  EXPECT_EQ(eng::AudioListener::pose().position, other.position()) << "the ear moves to the camera now tagged main";
}

TEST_P(AudioSourceTest, FieldsComeFromContentAndBadValuesNameTheField) {
  // Made before the fields are applied, so that the check further down can show that the name
  // "Music" in content leads to this same group object.
  auto group = eng::AudioMixerGroup::named("Music");
  auto& object = engine().scene().createObject("o");
  auto& source = object.addComponent<eng::AudioSource>();
  eng::FieldList<eng::AudioSource> fields;
  eng::AudioSource::describeFields(fields);
  eng::FieldContext ctx;
  // The file and pointer only say where the JSON is supposed to come from; the text itself is
  // passed in below. An error must repeat the file and extend the pointer with the field's name,
  // giving ".../components/0/volume".
  ctx.file = "scenes/menu.json";
  ctx.pointer = "/objects/0/components/0";
  ctx.assets = &engine().assets();
  fields.apply(source, eng::json::parse(R"({"volume":0.5,"pitch":1.5,"loop":true,"spatialBlend":1,"minDistance":3,
      "maxDistance":30,"dopplerLevel":0.5,"ignoreListenerPause":true,"outputAudioMixerGroup":"Music","playOnAwake":false})"), ctx);
  EXPECT_FLOAT_EQ(source.volume(), 0.5f);
  EXPECT_FLOAT_EQ(source.pitch(), 1.5f);
  EXPECT_TRUE(source.loop());
  EXPECT_FLOAT_EQ(source.spatialBlend(), 1.0f);
  EXPECT_FLOAT_EQ(source.minDistance(), 3.0f);
  EXPECT_FLOAT_EQ(source.maxDistance(), 30.0f);
  EXPECT_FLOAT_EQ(source.dopplerLevel(), 0.5f);
  EXPECT_TRUE(source.ignoreListenerPause());
  EXPECT_EQ(source.outputAudioMixerGroup(), group);
  EXPECT_FALSE(source.playOnAwake());
  try {
    fields.apply(source, eng::json::parse(R"({"volume":1.5})"), ctx);
    ADD_FAILURE() << "a volume of 1.5 was accepted";
  } catch (const eng::ContentError& e) {
    EXPECT_EQ(e.file(), "scenes/menu.json");
    EXPECT_EQ(e.pointer(), "/objects/0/components/0/volume");
  }
  try {
    fields.apply(source, eng::json::parse(R"({"clip":"sounds/missing.wav"})"), ctx);
    ADD_FAILURE() << "a missing clip was accepted";
  } catch (const eng::ContentError& e) {
    EXPECT_EQ(e.pointer(), "/objects/0/components/0/clip");
    EXPECT_NE(std::string(e.what()).find("sounds/missing.wav"), std::string::npos);
  }
}

}  // namespace
