#include "engine/audio/FilterResponse.h"

#include <algorithm>
#include <cmath>

namespace eng::filter_response {

namespace {

constexpr float kMinQ = 0.1f;

// The shared denominator of both two-pole responses at the frequency ratio r = f / cutoff.
float twoPoleDenominator(float r, float q) {
  float a = 1.0f - r * r;
  float b = r / std::max(q, kMinQ);
  return std::sqrt(a * a + b * b);
}

}  // namespace

float lowPassGain(float frequency, float cutoff, float q) {
  if (cutoff <= 0.0f) return 0.0f;
  float r = frequency / cutoff;
  return std::clamp(1.0f / twoPoleDenominator(r, q), 0.0f, 1.0f);
}

float highPassGain(float frequency, float cutoff, float q) {
  if (cutoff <= 0.0f) return 1.0f;
  float r = frequency / cutoff;
  return std::clamp(r * r / twoPoleDenominator(r, q), 0.0f, 1.0f);
}

}  // namespace eng::filter_response
