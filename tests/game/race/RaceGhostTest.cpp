// The ghost of the best run on the shipped day track: the best race is kept as a file in the
// profile folder and comes back whole, the next race shows it where that run's car was, it
// never changes a race's result, and a damaged or foreign ghost is ignored with a log line.
#include "game/GameFixture.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "profile/TypedPrefs.h"
#include "race/RaceGhost.h"
#include "race/Vexa_GameplayManager.h"
#include "vehicle/InputRecorder.h"
#include "vehicle/InputRecording.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

using namespace gametest;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kRaceFrames = 60 * 106;  // intro, the race's 100 s and the results

class RaceGhostTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    folder_ = std::filesystem::temp_directory_path() / ("drift-ghost-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder_);
    RaceGhost::profileFolder = folder_.string();
    sink_ = eng::log::addSink([this](eng::log::Level, std::string_view line) { log_.emplace_back(line); });
  }
  void TearDown() override {
    eng::log::removeSink(sink_);
    GameTest::TearDown();
    std::filesystem::remove_all(folder_);
  }

  // Hands on the wheel as a script holds them; `style` varies the line so two races differ.
  void drive(int frame, int style) {
    float t = float(frame) * kFrame;
    eng::Input& input = engine().input();
    input.setAxis("Throttle", t > 4.0f ? 1.0f : 0.0f);
    input.setAxis("Steer", t > 6.0f + float(style) && t < 8.0f + float(style) ? 0.5f : 0.0f);
    input.setAxis("Handbrake", t > 6.0f + float(style) && t < 6.3f + float(style) ? 1.0f : 0.0f);
  }

  // One race on the day track from the scene's load; returns its booked score.
  float race(int style, int frames = kRaceFrames, const std::function<void(int)>& eachFrame = {}) {
    loadScene("DayTrack");
    for (int i = 0; i < frames; ++i) {
      drive(i, style);
      engine().runFrame(kFrame);
      if (eachFrame) eachFrame(i);
    }
    auto* manager = Vexa_GameplayManager::Instance();
    if (frames >= kRaceFrames) {
      EXPECT_TRUE(manager && manager->raceFinished());
    }
    return manager ? manager->bookedScore() : -1.0f;
  }

  std::string ghostFile() const { return (folder_ / "ghosts" / "DayTrack.rec").string(); }
  RaceGhost* ghost() { return engine().scene().findFirstActive<RaceGhost>(); }
  bool logged(const std::string& text) const {
    return std::any_of(log_.begin(), log_.end(), [&](auto& line) { return line.find(text) != std::string::npos; });
  }

  std::filesystem::path folder_;
  std::vector<std::string> log_;
  int sink_ = 0;
};

TEST_F(RaceGhostTest, TheBestRaceIsKeptWholeAndTheNextRaceShowsItWhereThatCarWas) {
  float score = race(0);
  ASSERT_TRUE(std::filesystem::exists(ghostFile())) << "the first finished race is the best so far";
  veh::InputRecording kept = veh::InputRecording::load(ghostFile());
  EXPECT_EQ(kept.sceneName, "DayTrack");
  EXPECT_EQ(kept.setting(RaceGhost::kScoreSetting), fmt::format("{}", score));
  EXPECT_EQ(kept.result, fmt::format("race finished: score {}", score));
  double start = std::stod(kept.setting(RaceGhost::kStartSetting));
  EXPECT_NEAR(start, 4.0, 0.02) << "the race starts after the intro";
  EXPECT_NEAR(kept.frames.back().time, start + 100.0, 0.02) << "every frame from the load to the finish's";
  EXPECT_FALSE(eng::activePrefs().hasKey("DayTrack.rec")) << "the ghost is a file, not a stored value";

  int seenAt = 0;
  race(1, 60 * 8, [&](int frame) {
    if (frame != 60 * 7) return;  // three seconds into the race
    ASSERT_NE(ghost(), nullptr);
    ASSERT_TRUE(ghost()->ghostShown());
    eng::GameObject* look = ghost()->ghostObject();
    float sinceStart = -Vexa_GameplayManager::Instance()->secondsToStart();
    auto expected = kept.poseAt(start + double(sinceStart));
    ASSERT_TRUE(expected.has_value());
    EXPECT_LT(glm::distance(look->position(), expected->position), 0.05f);
    EXPECT_GT(glm::distance(look->position(), glm::vec3(0, 0, 12)), 5.0f) << "the ghost drives off";
    seenAt = frame;
  });
  EXPECT_EQ(seenAt, 60 * 7);

  // Only a better score replaces the kept run.
  float third = race(3);
  std::string keptScore = veh::InputRecording::load(ghostFile()).setting(RaceGhost::kScoreSetting);
  EXPECT_EQ(keptScore, fmt::format("{}", third > score ? third : score));
}

TEST_F(RaceGhostTest, TheGhostHasNothingARaceCanTouchAndHidesOnRequest) {
  race(0);
  race(1, 60 * 6);
  ASSERT_TRUE(ghost()->ghostShown());
  eng::GameObject* look = ghost()->ghostObject();
  std::function<void(const eng::GameObject&)> check = [&](const eng::GameObject& part) {
    EXPECT_EQ(part.getComponent<eng::Collider>(), nullptr) << part.path();
    EXPECT_EQ(part.getComponent<eng::RigidBody>(), nullptr) << part.path();
    EXPECT_NE(part.tag, "Player") << part.path();
    for (auto& child : part.children()) check(*child);
  };
  check(*look);
  EXPECT_GT(look->children().size(), 3u) << "body and wheels";
  eng::activePrefs().setInt(RaceGhost::kShowKey, 0);
  frames(1);
  EXPECT_FALSE(ghost()->ghostShown());
}

// The same hands on two fresh runs from the same profile, one with a ghost on the track and
// one without, drive the same to the same score, second by second.
TEST_F(RaceGhostTest, TheRaceResultIsTheSameWithAndWithoutAGhost) {
  race(2);
  veh::InputRecording otherRun = veh::InputRecording::load(ghostFile());
  auto freshRun = [&](bool withGhost) {
    TearDown();
    prefs = eng::MemoryPrefsStore();
    SetUp();
    if (withGhost) {
      std::filesystem::create_directories(folder_ / "ghosts");
      otherRun.save(ghostFile());
    }
    veh::InputRecorder watcher(engine(), sceneIndex("DayTrack"));
    float score = race(0, kRaceFrames, [&](int frame) {
      if (frame == 60 * 7) {
        EXPECT_EQ(ghost()->ghostShown(), withGhost);
      }
    });
    std::vector<std::uint64_t> seconds = watcher.recording().secondChecksums;
    seconds.push_back(std::uint64_t(score * 1000));
    return seconds;
  };
  std::vector<std::uint64_t> without = freshRun(false);
  std::vector<std::uint64_t> with = freshRun(true);
  EXPECT_EQ(with, without);
}

// The meshes a ghost is drawn with, and the colours of the part drawn with `mesh`.
std::vector<std::string> ghostMeshes(const eng::GameObject& ghost) {
  std::vector<std::string> meshes;
  for (auto& part : ghost.children())
    if (auto* look = part->getComponent<eng::MeshRenderer>()) meshes.push_back(look->mesh->name);
  return meshes;
}

const eng::MeshRenderer* ghostPart(const eng::GameObject& ghost, const std::string& mesh) {
  for (auto& part : ghost.children())
    if (auto* look = part->getComponent<eng::MeshRenderer>(); look && look->mesh->name == mesh) return look;
  return nullptr;
}

// The best run was driven in a blue muscle car; the player now races the hatchback. The ghost
// is the blue muscle car, not a copy of the hatchback; a ghost kept before cars were noted
// takes the player's car, and a part naming no mesh of the game is left out with a log line.
TEST_F(RaceGhostTest, TheGhostIsTheCarThatSetTheRun) {
  const glm::vec4 blue{0.1f, 0.45f, 1.0f, 1.0f};
  prefs.setInt("SelectedPlayerCarIndex", 2);
  TypedPrefs::StoreColor("MuscleBodyColor", blue);
  race(0);
  veh::InputRecording kept = veh::InputRecording::load(ghostFile());
  EXPECT_EQ(kept.car, "Muscle");
  ASSERT_FALSE(kept.look.empty());

  prefs.setInt("SelectedPlayerCarIndex", 0);
  race(1, 60 * 6);
  ASSERT_TRUE(ghost()->ghostShown());
  std::vector<std::string> meshes = ghostMeshes(*ghost()->ghostObject());
  EXPECT_EQ(meshes.size(), kept.look.size());
  EXPECT_NE(std::find(meshes.begin(), meshes.end(), "meshes/cars/Muscle_Body.obj"), meshes.end());
  for (auto& mesh : meshes) EXPECT_EQ(mesh.find("Hatchback"), std::string::npos) << mesh;
  const eng::MeshRenderer* body = ghostPart(*ghost()->ghostObject(), "meshes/cars/Muscle_Body.obj");
  ASSERT_NE(body, nullptr);
  glm::vec4 drawn = body->materials.front().color;
  EXPECT_GT(drawn.b, drawn.r + 0.2f) << "the run's blue paint shows through the ghost's tint";
  EXPECT_TRUE(body->materials.front().alphaBlend);

  veh::InputRecording older = kept;
  older.car.clear();
  older.look.clear();
  older.save(ghostFile());
  race(1, 60 * 6);
  ASSERT_TRUE(ghost()->ghostShown());
  meshes = ghostMeshes(*ghost()->ghostObject());
  EXPECT_NE(std::find(meshes.begin(), meshes.end(), "meshes/cars/Hatchback_Body.obj"), meshes.end());

  veh::InputRecording strange = kept;
  strange.look.front().mesh = "../../outside.obj";
  strange.save(ghostFile());
  race(1, 60 * 6);
  ASSERT_TRUE(ghost()->ghostShown());
  EXPECT_EQ(ghostMeshes(*ghost()->ghostObject()).size(), kept.look.size() - 1);
  EXPECT_TRUE(logged("ghost: a part of the car is left out: \"../../outside.obj\" is no mesh of the game's content"));
}

TEST_F(RaceGhostTest, ADamagedOrForeignGhostIsIgnoredWithALogLine) {
  race(0);
  veh::InputRecording good = veh::InputRecording::load(ghostFile());

  std::filesystem::resize_file(ghostFile(), 1000);
  race(1, 60 * 6);
  EXPECT_FALSE(ghost()->keptScore().has_value());
  EXPECT_EQ(ghost()->ghostObject(), nullptr);
  EXPECT_TRUE(logged("ghost: " + ghostFile() + " is ignored (" + ghostFile() + ": damaged input recording"));

  veh::InputRecording foreign = good;
  for (auto& [file, hash] : foreign.content)
    if (file == "scenes/DayTrack.json") hash ^= 1;
  foreign.save(ghostFile());
  race(1, 60 * 6);
  EXPECT_FALSE(ghost()->keptScore().has_value());
  EXPECT_TRUE(logged("is ignored: it was recorded with other content: scenes/DayTrack.json differ"));
}

}  // namespace
