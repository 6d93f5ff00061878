#include "engine/render/QualitySettings.h"

#include "engine/core/Log.h"

#include <atomic>

namespace eng {

namespace {

// Low suits software GL and weak integrated chips; high is what a desktop card runs easily.
const std::array<QualityPreset, QualitySettings::kLevelCount> kPresets{{
    {"Low", 0.75f, 0, 4, 0, false},
    {"Medium", 1.0f, 2, 8, 1024, true},
    {"High", 1.0f, 4, 16, 2048, true},
}};

std::atomic<int> currentLevel{2};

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
