#include "engine/render/QualitySettings.h"

#include "engine/core/Log.h"
#include "engine/core/RunState.h"

#include <atomic>

namespace eng {

namespace {

// Low suits software GL and weak integrated chips; high is what a desktop card runs easily.
// Smoke is blended over large parts of the screen, the cost that hurts a weak chip most, so
// Low goes without it; marks on the road are thin and cheap and stay at every level.
const std::array<QualityPreset, QualitySettings::kLevelCount> kPresets{{
    {"Low", 0.75f, 0, 4, 0, false, 0, 800},
    {"Medium", 1.0f, 2, 8, 1024, true, 160, 2000},
    {"High", 1.0f, 4, 16, 2048, true, 320, 4000},
}};

std::atomic<int> currentLevel{QualitySettings::kLevelCount - 1};  // a fresh process starts at the highest

// Known to the run-state reset wherever the level can be set, render components registered or not.
[[maybe_unused]] const bool g_resetRegistered =
    (addRunStateReset("quality level", [] { currentLevel.store(QualitySettings::kLevelCount - 1); }), true);

}  // namespace

int QualitySettings::level() { return currentLevel.load(); }

bool QualitySettings::setLevel(int level) {
  if (level < 0 || level >= kLevelCount) {
    log::warningf("quality level {} does not exist (0 to {}); staying at {}", level, kLevelCount - 1, QualitySettings::level());
    return false;
  }
  currentLevel.store(level);
  return true;
}

const QualityPreset& QualitySettings::preset(int level) {
  return kPresets[std::size_t(level < 0 ? 0 : level >= kLevelCount ? kLevelCount - 1 : level)];
}

std::string QualitySettings::levelName(int level) { return preset(level).name; }

}  // namespace eng
