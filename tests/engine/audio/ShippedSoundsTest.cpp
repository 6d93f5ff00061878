// The game's own sound files, as the build writes them into assets/sounds.
#include "engine/audio/AudioClip.h"
#include "engine/core/Assets.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

std::filesystem::path assetsRoot() { return std::filesystem::path(DRIFT_SOURCE_DIR) / "assets"; }

TEST(ShippedSounds, EveryWavLoadsWithALength) {
  eng::Assets assets(assetsRoot());
  int found = 0;
  for (auto& entry : std::filesystem::directory_iterator(assetsRoot() / "sounds")) {
    if (entry.path().extension() != ".wav") continue;
    ++found;
    std::string name = "sounds/" + entry.path().filename().string();
    auto clip = assets.load<eng::AudioClip>(name);
    EXPECT_GT(clip->length(), 0.01f) << name;
    EXPECT_LT(clip->length(), 120.0f) << name;
  }
  if (found == 0) GTEST_SKIP() << "no sounds rendered yet";
}

// A looped clip clicks where its end meets its start unless that joint is no steeper than
// the clip's own waveform.
TEST(ShippedSounds, LoopedClipsJoinWithoutAStep) {
  eng::Assets assets(assetsRoot());
  for (const char* name : {"sounds/menu_music.wav", "sounds/gameplay_music.wav", "sounds/engine_loop.wav", "sounds/tyre_squeal.wav"}) {
    if (!assets.exists(name)) continue;
    auto clip = assets.load<eng::AudioClip>(name);
    const auto& s = clip->samples();
    const std::size_t channels = std::size_t(clip->channels());
    for (std::size_t c = 0; c < channels; ++c) {
      int steepest = 0;
      for (std::size_t i = c + channels; i < s.size(); i += channels) steepest = std::max(steepest, std::abs(s[i] - s[i - channels]));
      int joint = std::abs(s[c] - s[s.size() - channels + c]);
      EXPECT_LE(joint, steepest) << name << " channel " << c;
    }
  }
}

}  // namespace
