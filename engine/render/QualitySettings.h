#pragma once
// The project's quality levels, 0 (low) to 2 (high), each a preset of render cost. The level
// is process-wide so that options code can read and set it with or without a renderer; the
// renderer picks a change up at its next frame.
#include <array>
#include <string>

namespace eng {

struct QualityPreset {
  std::string name;
  float renderScale = 1.0f;  // the 3D view's resolution relative to the window
  int msaaSamples = 0;       // 0: no multisampling
  int maxLights = 8;         // point and spot lights shaded per frame (the sun is extra)
  int shadowMapSize = 0;     // 0: no sun shadows
  bool bloom = true;
  // Caps of the effect components: particles per ParticleSystem and segments per DecalStrips
  // (0: that effect is off, nothing is emitted or drawn). A component's own cap may be lower.
  int maxParticles = 256;
  int maxDecalSegments = 2000;
};

class QualitySettings {
 public:
  static constexpr int kLevelCount = 3;

  static int level();
  // Out-of-range levels are refused with a warning; returns whether the level was taken.
  static bool setLevel(int level);
  static const QualityPreset& preset(int level);
  static const QualityPreset& current() { return preset(level()); }
  static std::string levelName(int level);
};

}  // namespace eng
