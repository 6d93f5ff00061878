#include "ShadowPicture.h"

#include <algorithm>
#include <cmath>

namespace carparts {

Picture carShadowPicture() {
  // Across the car by along it, as the shadow's quad is laid; black, the density in alpha.
  const int width = 64, height = 128;
  Picture p{"CarShadow", width, height, std::vector<std::uint8_t>(std::size_t(width * height * 4), 0)};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      float u = 2.0f * (float(x) + 0.5f) / float(width) - 1.0f;
      float v = 2.0f * (float(y) + 0.5f) / float(height) - 1.0f;
      // A rounded rectangle's distance from the middle: 1 on its outline.
      float d = std::pow(std::pow(std::fabs(u), 4.0f) + std::pow(std::fabs(v), 4.0f), 0.25f);
      float t = std::clamp((d - 0.55f) / (1.0f - 0.55f), 0.0f, 1.0f);
      float density = 1.0f - t * t * (3.0f - 2.0f * t);
      p.rgba[std::size_t((y * width + x) * 4 + 3)] = std::uint8_t(std::lround(density * 255.0f));
    }
  return p;
}

}  // namespace carparts
