/*
 * Checks that WAV bytes decode to 16-bit samples and that faulty files raise a ContentError with
 * the file and the problem. The first tests pass bytes built in memory to fromWavBytes; the
 * fixture's tests write files to a temporary folder and load them through the asset cache. The
 * last two run a whole engine, since whether it is headless decides when samples are read.
 */
#include "engine/audio/AudioClip.h"

#include "WavBytes.h"
#include "engine/core/Assets.h"
#include "engine/core/ContentError.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

using testwav::Layout;

// Copies the bit patterns as they lie in memory, which matches the little-endian order of WAV data
// on a little-endian host.
std::vector<std::uint8_t> floatData(const std::vector<float>& values) {
  std::vector<std::uint8_t> out(values.size() * 4);
  std::memcpy(out.data(), values.data(), out.size());
  return out;
}

TEST(AudioClip, SixteenBitMonoKeepsSamplesAndLength) {
  // The default layout is 16-bit mono at 8000 Hz, so 20000 samples last 2.5 s.
  std::vector<std::int16_t> samples(20000, 0);
  samples[1] = 1234;
  // The lowest 16-bit value has no positive counterpart, so a decoder that clamps symmetrically
  // would change it.
  samples[2] = -32768;
  auto clip = eng::AudioClip::fromWavBytes("sounds/crash1.wav", testwav::wav({}, testwav::pcm16(samples)));
  EXPECT_EQ(clip->name(), "crash1");
  EXPECT_EQ(clip->channels(), 1);
  EXPECT_EQ(clip->sampleRate(), 8000);
  EXPECT_FLOAT_EQ(clip->length(), 2.5f);
  EXPECT_EQ(clip->samples()[1], 1234);
  EXPECT_EQ(clip->samples()[2], -32768);
}

TEST(AudioClip, OtherEncodingsBecomeSixteenBitFrames) {
  struct Case {
    const char* what;
    Layout layout;
    std::vector<std::uint8_t> data;
    std::vector<std::int16_t> expected;
  };
  // Eight-bit samples are centred on 128 and scaled by 256: 255 gives 127 * 256 = 32512, and 0
  // gives -32768. Floats are clamped to -1..1 and scaled by 32767, so 0.5 gives 16383.5, rounded
  // to 16384, and -1 gives -32767. The 24-bit samples keep their upper two bytes: 00 34 12 is
  // 0x123400 in little-endian order and becomes 0x1234.
  const Case cases[] = {
      {"8-bit unsigned stereo", {1, 2, 22050, 8}, {128, 255, 0, 192}, {0, 32512, -32768, 16384}},
      {"32-bit float, clamped", {3, 1, 48000, 32}, floatData({0.5f, -1.0f, 2.0f}), {16384, -32767, 32767}},
      {"32-bit float: NaN is silence, infinities and huge values clip", {3, 1, 48000, 32},
       floatData({std::nanf(""), -std::nanf(""), INFINITY, -INFINITY, 3e38f, -3e38f}), {0, 0, 32767, -32767, 32767, -32767}},
      {"24-bit extensible", {0xFFFE, 1, 44100, 24, 1}, {0x00, 0x34, 0x12, 0xff, 0xff, 0xff}, {0x1234, -1}},
  };
  for (const auto& c : cases) {
    auto clip = eng::AudioClip::fromWavBytes("x.wav", testwav::wav(c.layout, c.data));
    EXPECT_EQ(clip->samples(), c.expected) << c.what;
    EXPECT_EQ(clip->channels(), c.layout.channels) << c.what;
    EXPECT_EQ(clip->sampleRate(), c.layout.sampleRate) << c.what;
  }
}

TEST(AudioClip, BadFilesNameTheFileAndTheFault) {
  auto good = testwav::pcm16({1, 2, 3, 4});
  auto truncated = testwav::wav({}, good);
  // The header still claims the 8 bytes of four samples, but only 5 follow it.
  truncated.resize(truncated.size() - 3);
  struct Case {
    std::vector<std::uint8_t> bytes;
    const char* problem;
  };
  // Each case is matched by a fragment of its message. The six-channel data is 24 bytes, two whole
  // frames of 12, so the channel count is its only fault; the 6 bytes of 16-bit stereo make one
  // and a half frames.
  const Case cases[] = {
      {{'R', 'I', 'F', 'F'}, "no RIFF/WAVE header"},
      {testwav::riff({{"fmt ", testwav::formatChunk({})}}), "no \"data\" chunk"},
      {testwav::riff({{"data", good}}), "no \"fmt \" chunk"},
      {testwav::wav({2, 1, 8000, 4}, good), "unsupported encoding 2"},
      {testwav::wav({1, 6, 8000, 16}, std::vector<std::uint8_t>(24)), "6 channels"},
      {testwav::wav({1, 1, 8000, 12}, good), "unsupported sample size of 12 bits"},
      {truncated, "chunk \"data\" claims 8 bytes"},
      {testwav::wav({1, 2, 8000, 16}, {1, 2, 3, 4, 5, 6}), "not a whole number of 4-byte frames"},
      {testwav::wav({}, {}), "holds no samples"},
  };
  for (const auto& c : cases) {
    try {
      eng::AudioClip::fromWavBytes("sounds/bad.wav", c.bytes);
      // Reached only when nothing was thrown. An exception of another type passes the catch and
      // fails the test as well.
      ADD_FAILURE() << "accepted a file that should fail with: " << c.problem;
    } catch (const eng::ContentError& e) {
      EXPECT_EQ(e.file(), "sounds/bad.wav");
      EXPECT_NE(e.problem().find(c.problem), std::string::npos) << e.what();
    }
  }
}

class AudioClipFiles : public ::testing::Test {
 protected:
  // The process id keeps test processes running side by side apart. Tests within one process share
  // the path, so TearDown has to empty it between them.
  std::filesystem::path root = std::filesystem::temp_directory_path() / ("audio-clip-test-" + std::to_string(::getpid()));
  void SetUp() override { std::filesystem::create_directories(root / "sounds"); }
  void TearDown() override { std::filesystem::remove_all(root); }
  void write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // test loads it.
    std::ofstream(root / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
};

TEST_F(AudioClipFiles, LoadsThroughTheAssetCacheOnce) {
  write("sounds/beep.wav", testwav::wav({}, testwav::pcm16(std::vector<std::int16_t>(4000, 7))));
  eng::Assets assets(root);
  auto first = assets.load<eng::AudioClip>("sounds/beep.wav");
  // Compares the returned pointers, not the contents: the second load must hand back the same
  // clip.
  EXPECT_EQ(first, assets.load<eng::AudioClip>("sounds/beep.wav"));
  EXPECT_EQ(first->file(), "sounds/beep.wav");
  EXPECT_FLOAT_EQ(first->length(), 0.5f);
}

TEST_F(AudioClipFiles, AFolderWhereTheSoundShouldBeIsAContentError) {
  // On Linux a folder can be opened for reading like a file, so this case needs its own message,
  // distinct from the one for a missing file.
  std::filesystem::create_directories(root / "sounds/engine.wav");
  eng::Assets assets(root);
  try {
    assets.load<eng::AudioClip>("sounds/engine.wav");
    ADD_FAILURE() << "a folder loaded as a sound";
  } catch (const eng::ContentError& e) {
    EXPECT_EQ(e.file(), "sounds/engine.wav");
    EXPECT_NE(e.problem().find("not a file"), std::string::npos) << e.what();
  }
}

TEST_F(AudioClipFiles, MissingFileIsAContentError) {
  eng::Assets assets(root);
  try {
    assets.load<eng::AudioClip>("sounds/none.wav");
    ADD_FAILURE() << "a missing file loaded";
  } catch (const eng::ContentError& e) {
    EXPECT_EQ(e.file(), "sounds/none.wav");
    EXPECT_NE(e.problem().find("cannot open"), std::string::npos);
  }
}

// A headless run has no device: a clip is known from its headers and read when first asked for.
TEST_F(AudioClipFiles, HeadlessTheSamplesAreReadWhenFirstAskedForAndABadFileStillFailsAtLoad) {
  std::vector<std::int16_t> samples(4000);
  // The largest value is 3999 * 7 = 27993, which fits 16 bits. Neighbouring samples differ, so a
  // read from the wrong offset shows.
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = std::int16_t(i * 7);
  // The stereo 24-bit file with a chunk after its samples is read where its headers say.
  std::vector<std::uint8_t> wide;
  // Each sample gets a zero low byte in front, so cutting 24 bits to 16 returns the original and
  // both files share one expected result.
  for (std::int16_t v : samples) wide.insert(wide.end(), {0x00, std::uint8_t(v & 0xff), std::uint8_t(std::uint16_t(v) >> 8)});
  // The 4000 samples are 2000 stereo frames, 0.25 s at 8000 Hz, half the length of the mono file.
  write("sounds/wide.wav", testwav::riff({{"fmt ", testwav::formatChunk({1, 2, 8000, 24})}, {"data", wide}, {"LIST", {1, 2, 3, 4}}}));
  write("sounds/beep.wav", testwav::wav({}, testwav::pcm16(samples)));
  auto truncated = testwav::wav({}, testwav::pcm16(samples));
  truncated.resize(truncated.size() - 3);
  write("sounds/truncated.wav", truncated);

  for (bool headless : {true, false}) {
    SCOPED_TRACE(headless ? "headless" : "windowed");
    // A new engine for each pass, so no clip cached by the headless pass reaches the windowed one.
    eng::Engine engine(eng::Engine::Options{root, headless, 1});
    eng::Assets& assets = engine.assets();
    for (const char* name : {"sounds/wide.wav", "sounds/beep.wav"}) {
      SCOPED_TRACE(name);
      auto clip = assets.load<eng::AudioClip>(name);
      // The order matters: this and the length are checked before samples() is called, because
      // that call makes a headless clip read its data.
      EXPECT_EQ(clip->samplesLoaded(), !headless);
      EXPECT_FLOAT_EQ(clip->length(), std::string(name) == "sounds/wide.wav" ? 0.25f : 0.5f);
      EXPECT_EQ(clip->samples(), samples);
      EXPECT_TRUE(clip->samplesLoaded());
    }
    // Must fail in both modes, so even a headless load has to compare the claimed chunk size with
    // the bytes present.
    try {
      assets.load<eng::AudioClip>("sounds/truncated.wav");
      ADD_FAILURE() << "a truncated file loaded";
    } catch (const eng::ContentError& e) {
      EXPECT_NE(e.problem().find("chunk \"data\" claims"), std::string::npos) << e.what();
    }
  }
}

TEST_F(AudioClipFiles, AFileChangedBeforeItsSamplesAreReadPlaysSilentForTheLengthLoaded) {
  write("sounds/beep.wav", testwav::wav({}, testwav::pcm16(std::vector<std::int16_t>(4000, 7))));
  eng::Engine engine(eng::Engine::Options{root, true, 1});
  auto clip = engine.assets().load<eng::AudioClip>("sounds/beep.wav");
  // Replaces the file after the load but before the first request for samples, with 10 samples
  // where the headers promised 4000.
  write("sounds/beep.wav", testwav::wav({}, testwav::pcm16(std::vector<std::int16_t>(10, 7))));
  // The clip gives 4000 zeros rather than the ten new samples, so the sample count still agrees
  // with the length reported at load.
  EXPECT_EQ(clip->samples(), std::vector<std::int16_t>(4000, 0));
  EXPECT_FLOAT_EQ(clip->length(), 0.5f);
}

}  // namespace
