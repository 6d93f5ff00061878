// A recorded race played back in a fresh run drives the same, second by second, to the same
// result, also when it was begun as its track loaded after another scene (as a ghost's is); a
// change of physics shows at the second it took effect; a recording made against other physics
// or content, or begun in a world that had already run, is refused by name.
#include "game/GameFixture.h"

#include "app/RunRecording.h"
#include "engine/physics/PhysicsWorld.h"
#include "vehicle/InputPlayback.h"
#include "vehicle/InputRecorder.h"
#include "vehicle/RecordingSignature.h"

#include <cmath>
#include <filesystem>
#include <optional>
#include <stdexcept>

using namespace gametest;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class InputReplayTest : public GameTest {
 protected:
  // A driver's hands as a script holds them: throttle, then a handbrake flick into a slide.
  void drive(int frame) {
    float t = float(frame) * kFrame;
    eng::Input& input = engine().input();
    input.setAxis("Throttle", t > 4.0f ? 1.0f : 0.0f);
    input.setAxis("Steer", t > 9.0f && t < 11.0f ? 0.7f : 0.0f);
    input.setAxis("Handbrake", t > 9.0f && t < 9.3f ? 1.0f : 0.0f);
    if (frame == 700) input.setKey("R", true);  // back on the track mid-slide
    if (frame == 701) input.setKey("R", false);
  }

  veh::InputRecording recordDayRace(int frameCount) {
    veh::InputRecorder recorder(engine(), sceneIndex("DayTrack"));
    loadScene("DayTrack");
    driveFrames(frameCount);
    return recorder.finish(drift::runResult(engine()));
  }

  void driveFrames(int frameCount) {
    for (int i = 0; i < frameCount; ++i) {
      drive(i);
      engine().runFrame(kFrame);
    }
  }

  // The day race after a while in the main menu, recorded from the moment the track has loaded.
  veh::InputRecording recordDayRaceAfterTheMenu(int frameCount) {
    loadScene("MainMenu");
    for (int i = 0; i < 90; ++i) engine().runFrame(kFrame);
    std::optional<veh::InputRecorder> recorder;
    engine().onSceneLoaded = [&](int index) { recorder.emplace(engine(), index); };
    loadScene("DayTrack");
    engine().onSceneLoaded = nullptr;
    driveFrames(frameCount);
    return recorder->finish(drift::runResult(engine()));
  }

  // A new run from the recording's profile, as `drift --play-inputs` makes one.
  void startAfresh(const veh::InputRecording& recording) {
    TearDown();
    prefs = eng::MemoryPrefsStore();
    prefs.writeAll(recording.profile);
    SetUp();
  }

  // Plays the recording; `meddle` runs after each frame with the seconds checked so far.
  std::string play(const veh::InputRecording& recording, veh::InputPlayback& playback,
                   const std::function<void(int)>& meddle = {}) {
    playback.prepareEngine();
    engine().loadSceneNow(recording.sceneIndex);
    while (!playback.done()) {
      engine().runFrame(playback.beginFrame().dt);
      playback.endFrame();
      if (meddle) meddle(playback.checkedSeconds());
    }
    return drift::runResult(engine());
  }
};

TEST_F(InputReplayTest, PlaybackDrivesEverySecondAndTheResultAsRecorded) {
  prefs.setInt("Currency", 1234);
  veh::InputRecording recording = recordDayRace(60 * 20);
  ASSERT_EQ(recording.secondChecksums.size(), 20u);
  ASSERT_TRUE(recording.frames.back().pose.has_value());
  EXPECT_GT(glm::distance(recording.frames.back().pose->position, recording.frames.front().pose->position), 20.0f)
      << "the car drove off";

  startAfresh(recording);
  veh::InputPlayback playback(engine(), recording);
  std::string result = play(recording, playback);
  EXPECT_FALSE(playback.firstDifferingSecond().has_value()) << "differs at second " << *playback.firstDifferingSecond();
  EXPECT_EQ(playback.checkedSeconds(), 20);
  EXPECT_EQ(result, recording.result);
  EXPECT_EQ(eng::activePrefs().getInt("Currency"), 1234) << "the playback starts from the recorded profile";
}

// The menu's showroom ran in the same physics world before the track: the track must drive as
// if the game had started on it, or a ghost kept from a race reached through the menu would not
// play back.
TEST_F(InputReplayTest, ARaceBegunAfterTheMenuPlaysBackAsRecorded) {
  veh::InputRecording recording = recordDayRaceAfterTheMenu(60 * 40);
  ASSERT_EQ(recording.secondChecksums.size(), 40u);
  EXPECT_EQ(recording.setting(veh::InputRecording::kCarriedWorldSetting), "");

  startAfresh(recording);
  veh::InputPlayback playback(engine(), recording);
  std::string result = play(recording, playback);
  EXPECT_FALSE(playback.firstDifferingSecond().has_value()) << "differs at second " << *playback.firstDifferingSecond();
  EXPECT_EQ(result, recording.result);
}

// A recorder made in a scene that has run cannot be played exactly: refused, saying why.
TEST_F(InputReplayTest, ARecordingBegunInAWorldThatHadRunIsRefused) {
  loadScene("DayTrack");
  driveFrames(60);
  veh::InputRecorder recorder(engine(), sceneIndex("DayTrack"));
  driveFrames(60);
  veh::InputRecording recording = recorder.finish(drift::runResult(engine()));
  const std::string file = (std::filesystem::path(::testing::TempDir()) / "carried-world.rec").string();
  recording.save(file);
  try {
    drift::loadPlayableRecording(file, engine().assets().root().string());
    ADD_FAILURE() << "a recording begun in a world that had run was taken for playable";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("cannot be played exactly: it began in a physics world carried over"),
              std::string::npos)
        << e.what();
  }
  std::filesystem::remove(file);
}

TEST_F(InputReplayTest, AChangedPhysicsSettingShowsAtTheSecondItTookEffect) {
  veh::InputRecording recording = recordDayRace(60 * 14);
  startAfresh(recording);
  veh::InputPlayback playback(engine(), recording);
  bool changed = false;
  play(recording, playback, [&](int seconds) {
    if (seconds == 7 && !changed) {
      changed = true;  // from the frame after second 7's checksum on
      systems().physics().setGravity({0.0f, -11.0f, 0.0f});
    }
  });
  ASSERT_TRUE(playback.firstDifferingSecond().has_value());
  EXPECT_EQ(*playback.firstDifferingSecond(), 8);
  EXPECT_EQ(playback.recordedChecksum(7), playback.playedChecksum(7));
}

TEST_F(InputReplayTest, OtherPhysicsOrContentIsRefusedByName) {
  veh::InputRecording recording = recordDayRace(30);
  EXPECT_EQ(veh::RecordingSignature::whyIncompatible(recording, engine().assets()), "");

  auto withPhysics = [&](const std::string& name, const std::string& value) {
    veh::InputRecording other = recording;
    for (auto& [key, v] : other.physics)
      if (key == name) v = value;
    return other;
  };
  auto withContent = [&](const std::string& file, std::uint64_t hash) {
    veh::InputRecording other = recording;
    bool found = false;
    for (auto& [key, h] : other.content)
      if (key == file) h = hash, found = true;
    if (!found) other.content.emplace_back(file, hash);
    return other;
  };
  struct Case {
    veh::InputRecording recording;
    const char* expected;
  } cases[] = {
      {withPhysics("physics step", "0.01 s"), "other physics: physics step 0.01 s (this build: 0.02 s)"},
      {withPhysics("vehicle physics version", "0"), "vehicle physics version 0 (this build: "},
      {withContent("data/PlayerCars.json", 1), "other content: data/PlayerCars.json differ"},
      {withContent("scenes/DayTrack.json", 1), "other content: scenes/DayTrack.json differ"},
      {withContent("templates/cars/Gone.json", 1), "templates/cars/Gone.json (gone)"},
  };
  for (auto& c : cases) {
    std::string why = veh::RecordingSignature::whyIncompatible(c.recording, engine().assets());
    EXPECT_NE(why.find(c.expected), std::string::npos) << why;
  }
}

}  // namespace
