// A recording survives the trip to bytes and back whole, and a damaged or foreign file is
// refused with its name and what is wrong, never read as a different run.
#include "vehicle/InputRecording.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace vehicle_test {
namespace {

// Builds one sample recording in memory and derives most test inputs from it: the round trip uses
// its bytes as they are, asFormat2 trims them to the older layout, and the damage cases cut, flip
// or edit them. Those edits depend on the layout: the format number starts at byte 8 and an 8-byte
// checksum closes the file. The sample's first frame fills in pointer, screen size and pose while
// the second leaves them out, so both present and absent values pass through the bytes.
// Interpolation and pose checksums use small poses of their own.
veh::InputRecording sampleRecording() {
  veh::InputRecording rec;
  rec.sceneName = "DayTrack";
  rec.sceneIndex = 10;
  rec.seed = 0x5eed;
  rec.settings = {{"autopilot", "off"}};
  rec.physics = {{"physics step", "0.02 s"}};
  rec.content = {{"data/PlayerCars.json", 42}};
  // An integer, a float and a string, so each of these value types has to pass through the bytes.
  rec.profile = {{"Currency", std::int32_t(10000)}, {"MasterVolume", 0.5f}, {"BestScores", std::string("AQ==")}};
  veh::RecordedInputFrame first;
  first.dt = 1.0f / 60.0f;
  first.keys = {{"Escape", veh::PressChange::DownUp}, {"R", veh::PressChange::Down}};
  first.axes = {{"Throttle", 1.0f}};
  first.pointerPosition = glm::vec2(10, 20);
  first.pointerButton = veh::PressChange::Down;
  first.pointerPresent = true;
  first.scroll = -1.5f;
  first.screenSize = glm::ivec2(1280, 720);
  first.driving = {0.5f, 0.0f, -0.25f, 1.0f};
  first.actions = {"click\tUI/HUD/Pause Button\t0.5\t0.5"};
  // Quaternions are given w first: w and y of 0.7071068 make a quarter turn about the vertical
  // axis.
  first.pose = veh::RecordedPose{{1, 2, 3}, {0.7071068f, 0, 0.7071068f, 0}};
  first.time = 1.0f / 60.0f;
  veh::RecordedInputFrame second;
  second.dt = 0.25f;
  second.time = first.time + 0.25f;
  rec.frames = {first, second};
  rec.secondChecksums = {veh::poseChecksum(*first.pose)};
  rec.result = "race finished: score 12.5";
  rec.car = "Coupe";
  // The first part carries two colours and the second none, so an empty colour list is covered as
  // well.
  rec.look = {{"meshes/coupe_body.obj", {0, 0.4f, 0}, {1, 0, 0, 0}, {1, 1, 1}, {{0.07f, 0.31f, 0.7f, 0.7f}, {0, 0, 0, 1}}},
              {"Cylinder", {0.8f, 0.3f, 1.2f}, {0.7071068f, 0, 0, 0.7071068f}, {0.6f, 0.25f, 0.6f}, {}}};
  return rec;
}

// The file's closing checksum, as the format computes it, for bytes changed on purpose.
std::vector<std::uint8_t> withChecksum(std::vector<std::uint8_t> body) {
  // 64-bit FNV-1a: each byte is xored in before the multiply, and swapping those two steps would
  // give a different hash.
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (std::uint8_t b : body) {
    hash ^= b;
    hash *= 0x100000001b3ull;
  }
  // Appended low byte first, and only after the hash is finished, so the checksum covers the body
  // but not itself.
  for (int i = 0; i < 8; ++i) body.push_back(std::uint8_t(hash >> (8 * i)));
  return body;
}

// A recording as format 2 wrote it: everything up to the result, without the car's look.
std::vector<std::uint8_t> asFormat2(veh::InputRecording rec) {
  // Emptying both fields gives the tail a known size, which the trim below relies on; rec is a
  // copy, so the caller's recording keeps its look.
  rec.car.clear();
  rec.look.clear();
  std::vector<std::uint8_t> bytes = rec.toBytes();
  bytes.resize(bytes.size() - 8 - 8);  // the checksum, the empty car name and part count
  // Changing the format number makes the old checksum stale, so a new one is computed over the
  // trimmed bytes.
  bytes[8] = 2;
  return withChecksum(bytes);
}

TEST(InputRecordingTest, BytesRoundTripEveryField) {
  veh::InputRecording rec = sampleRecording();
  veh::InputRecording back = veh::InputRecording::fromBytes(rec.toBytes(), "sample.rec");
  // Comparing bytes covers the fields without a check of their own below, but a field that toBytes
  // left out would go unnoticed here; the direct comparisons catch that for the fields they name.
  EXPECT_EQ(back.toBytes(), rec.toBytes());
  EXPECT_EQ(back.sceneName, "DayTrack");
  EXPECT_EQ(back.seed, 0x5eedu);
  ASSERT_EQ(back.profile.size(), 3u);
  EXPECT_EQ(back.profile[1].value, eng::PrefValue(0.5f));
  ASSERT_EQ(back.frames.size(), 2u);
  const auto& f = back.frames[0];
  EXPECT_EQ(f.keys[0].second, veh::PressChange::DownUp);
  EXPECT_EQ(*f.pointerButton, veh::PressChange::Down);
  EXPECT_EQ(*f.screenSize, glm::ivec2(1280, 720));
  EXPECT_EQ(f.driving.steer, -0.25f);
  EXPECT_EQ(f.actions[0], "click\tUI/HUD/Pause Button\t0.5\t0.5");
  EXPECT_EQ(f.pose->rotation, glm::quat(0.7071068f, 0, 0.7071068f, 0));
  // An absent value must come back absent, not as a zero pose or a pointer at the origin.
  EXPECT_FALSE(back.frames[1].pose.has_value());
  EXPECT_FALSE(back.frames[1].pointerPosition.has_value());
  EXPECT_EQ(back.result, rec.result);
  EXPECT_EQ(back.car, "Coupe");
  ASSERT_EQ(back.look.size(), 2u);
  EXPECT_EQ(back.look[0].mesh, "meshes/coupe_body.obj");
  EXPECT_EQ(back.look[0].colors[0], glm::vec4(0.07f, 0.31f, 0.7f, 0.7f));
  EXPECT_EQ(back.look[1].rotation, glm::quat(0.7071068f, 0, 0, 0.7071068f));
  EXPECT_EQ(back.look[1].scale, glm::vec3(0.6f, 0.25f, 0.6f));
  EXPECT_TRUE(back.look[1].colors.empty());
}

// Ghosts kept before the car's look was recorded still load, as runs without a look.
TEST(InputRecordingTest, AFormat2FileReadsWithoutALook) {
  veh::InputRecording rec = sampleRecording();
  veh::InputRecording back = veh::InputRecording::fromBytes(asFormat2(rec), "ghosts/DayTrack.rec");
  EXPECT_EQ(back.result, rec.result);
  ASSERT_EQ(back.frames.size(), rec.frames.size());
  EXPECT_EQ(back.frames[0].pose->position, rec.frames[0].pose->position);
  EXPECT_EQ(back.car, "");
  EXPECT_TRUE(back.look.empty());
}

TEST(InputRecordingTest, SaveReplacesTheFileWhole) {
  // The process id keeps test runs going on at the same time out of each other's directory.
  auto dir = std::filesystem::temp_directory_path() / ("drift-rec-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::string path = (dir / "run.rec").string();
  sampleRecording().save(path);
  EXPECT_EQ(veh::InputRecording::load(path).result, "race finished: score 12.5");
  EXPECT_FALSE(std::filesystem::exists(path + ".writing"));
  // The parent directory does not exist: save must report that with its own error type rather than
  // create it.
  EXPECT_THROW(sampleRecording().save((dir / "missing" / "run.rec").string()), veh::InputRecordingError);
  std::filesystem::remove_all(dir);
}

// Every way a file can be damaged gives a message with the file's name and the fault.
TEST(InputRecordingTest, DamagedFilesAreRefusedWithTheReason) {
  const std::vector<std::uint8_t> good = sampleRecording().toBytes();
  auto cut = [&](std::size_t size) { return std::vector<std::uint8_t>(good.begin(), good.begin() + long(size)); };
  auto flipped = [&](std::size_t at) {
    auto bytes = good;
    // Flips a single bit. FNV-1a gives a different result for any change confined to one byte, so
    // this is certain to be noticed.
    bytes[at] ^= 0x40;
    return bytes;
  };
  auto otherVersion = good;
  // The checksum is left stale here and for format 1 below, yet the expected message names the
  // format: the number has to be judged before the checksum, or a file of another format would be
  // reported as damaged.
  otherVersion[8] = 99;
  auto format1 = asFormat2(sampleRecording());
  format1[8] = 1;
  // A look whose part has a rotation that is none (the checksum made to match).
  veh::InputRecording squashed = sampleRecording();
  // toBytes writes the zero rotation without objecting; refusing it is the reader's job. With a
  // matching checksum, the look's own check is what has to catch it.
  squashed.look[1].rotation = glm::quat(0, 0, 0, 0);
  auto squashedBytes = squashed.toBytes();
  squashedBytes.resize(squashedBytes.size() - 8);
  squashedBytes = withChecksum(squashedBytes);
  veh::InputRecording huge = sampleRecording();
  huge.look[0].scale = glm::vec3(1e9f);
  auto hugeBytes = huge.toBytes();
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* expected;
  } cases[] = {
      {"empty", {}, "not an input recording"},
      {"another file", {'{', '"', 'a', '"', ':', '1', '}', '\n', 0, 0, 0, 0}, "not an input recording"},
      {"cut in the header", cut(10), "cut short"},
      {"cut in a frame", cut(good.size() - 60), "checksum does not match"},
      {"a byte changed", flipped(good.size() / 2), "checksum does not match"},
      {"another format", otherVersion, "format 99; this build reads formats 2 to 3"},
      {"an old format", format1, "format 1; this build reads formats 2 to 3"},
      {"a part turned to nothing", squashedBytes, "part 1 of the car's look has no rotation of unit length"},
      {"a part scaled past reason", hugeBytes, "part 0 of the car's look is scaled by 1000000000"},
  };
  // Failures inside the loop don't stop it, so one run reports each case that goes wrong; an
  // exception of another type would escape and end the test.
  for (auto& c : cases) {
    try {
      veh::InputRecording::fromBytes(c.bytes, "ghosts/DayTrack.rec");
      ADD_FAILURE() << c.what << ": read without complaint";
    } catch (const veh::InputRecordingError& e) {
      std::string message = e.what();
      EXPECT_NE(message.find("ghosts/DayTrack.rec"), std::string::npos) << c.what << ": " << message;
      EXPECT_NE(message.find(c.expected), std::string::npos) << c.what << ": " << message;
    }
  }
}

TEST(InputRecordingTest, MissingFileIsNamed) {
  try {
    veh::InputRecording::load("/nonexistent/run.rec");
    FAIL() << "loaded a missing file";
  } catch (const veh::InputRecordingError& e) {
    // Compares the whole message, so both the path prefix and the wording are fixed.
    EXPECT_EQ(std::string(e.what()), "/nonexistent/run.rec: cannot open the input recording");
  }
}

// A ghost is drawn between the recorded frames, and not at all before or after them.
TEST(InputRecordingTest, PoseAtATimeLiesBetweenTheFramesAroundIt) {
  veh::InputRecording rec;
  // Frames at 1, 2 and 3 s, with x at 0, 10 and 20 m and a turn of 0, 0.5 and 1 radian.
  for (int i = 0; i < 3; ++i) {
    veh::RecordedInputFrame f;
    f.time = 1.0f + float(i);
    f.pose = veh::RecordedPose{{float(i) * 10.0f, 0, 0}, glm::angleAxis(float(i) * 0.5f, glm::vec3(0, 1, 0))};
    rec.frames.push_back(f);
  }
  // 1.5 s is halfway between the first two frames, which gives x = 5 and a turn of 0.25 radian.
  auto halfway = rec.poseAt(1.5);
  ASSERT_TRUE(halfway.has_value());
  EXPECT_FLOAT_EQ(halfway->position.x, 5.0f);
  EXPECT_NEAR(glm::angle(halfway->rotation), 0.25f, 1e-5f);
  // The last frame's own time still counts as inside the recording; half a second beyond it does
  // not.
  EXPECT_FLOAT_EQ(rec.poseAt(3.0)->position.x, 20.0f);
  EXPECT_FALSE(rec.poseAt(0.5).has_value());
  EXPECT_FALSE(rec.poseAt(3.5).has_value());
}

TEST(InputRecordingTest, PoseChecksumIgnoresNoiseBelowItsResolution) {
  veh::RecordedPose a{{1.0f, 2.0f, 3.0f}, {1, 0, 0, 0}};
  veh::RecordedPose nearly = a, moved = a;
  // Near 1.0 neighbouring floats lie about 1.2e-7 apart, so adding 1e-6 really changes the stored
  // value; the equal checksums come from poseChecksum's coarser resolution, not from the sum
  // rounding back to 1.
  nearly.position.x += 1e-6f;
  moved.position.x += 1e-3f;
  EXPECT_EQ(veh::poseChecksum(a), veh::poseChecksum(nearly));
  EXPECT_NE(veh::poseChecksum(a), veh::poseChecksum(moved));
}

}  // namespace
}  // namespace vehicle_test
