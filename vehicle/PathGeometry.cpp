#include "vehicle/PathGeometry.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace veh {

namespace {
float flatDistance(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

// Centripetal parameterisation keeps the curve from looping or overshooting at uneven spacing.
glm::vec3 catmullRom(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3, float u) {
  auto knot = [](const glm::vec3& a, const glm::vec3& b) { return std::max(1e-4f, std::sqrt(glm::length(b - a))); };
  float t0 = 0, t1 = t0 + knot(p0, p1), t2 = t1 + knot(p1, p2), t3 = t2 + knot(p2, p3);
  float t = t1 + (t2 - t1) * u;
  glm::vec3 a1 = (t1 - t) / (t1 - t0) * p0 + (t - t0) / (t1 - t0) * p1;
  glm::vec3 a2 = (t2 - t) / (t2 - t1) * p1 + (t - t1) / (t2 - t1) * p2;
  glm::vec3 a3 = (t3 - t) / (t3 - t2) * p2 + (t - t2) / (t3 - t2) * p3;
  glm::vec3 b1 = (t2 - t) / (t2 - t0) * a1 + (t - t0) / (t2 - t0) * a2;
  glm::vec3 b2 = (t3 - t) / (t3 - t1) * a2 + (t - t1) / (t3 - t1) * a3;
  return (t2 - t) / (t2 - t1) * b1 + (t - t1) / (t2 - t1) * b2;
}
}  // namespace

void PathGeometry::build(const std::vector<glm::vec3>& points, bool closed, float spacing) {
  samples_.clear();
  arc_.clear();
  cellFirst_.clear();
  length_ = 0;
  closed_ = closed;
  const std::size_t n = points.size();
  if (n < 2) return;
  auto at = [&](long i) {
    if (closed) return points[std::size_t((i % long(n) + long(n)) % long(n))];
    return points[std::size_t(std::clamp(i, 0L, long(n) - 1))];
  };
  const long segments = closed ? long(n) : long(n) - 1;
  for (long i = 0; i < segments; ++i) {
    glm::vec3 p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
    int steps = std::max(1, int(std::ceil(glm::length(p2 - p1) / std::max(0.1f, spacing))));
    for (int k = 0; k < steps; ++k) samples_.push_back(catmullRom(p0, p1, p2, p3, float(k) / float(steps)));
  }
  if (!closed) samples_.push_back(points.back());
  arc_.resize(samples_.size());
  for (std::size_t i = 1; i < samples_.size(); ++i) arc_[i] = arc_[i - 1] + flatDistance(samples_[i - 1], samples_[i]);
  length_ = arc_.back() + (closed ? flatDistance(samples_.back(), samples_.front()) : 0.0f);
  buildCellIndex();
}

float PathGeometry::wrap(float s) const {
  if (length_ <= 0) return 0;
  if (!closed_) return std::clamp(s, 0.0f, length_);
  // Lookups land within a lap of the line; one subtraction there is exact (Sterbenz) and
  // gives what fmod gives, at a fraction of its cost.
  if (s >= 0 && s < length_) return s;
  if (s >= length_ && s <= 2.0f * length_) s -= length_;
  else if (s < 0 && s > -length_) return s + length_;
  else s = std::fmod(s, length_);
  if (s >= length_) s = std::fmod(s, length_);
  return s < 0 ? s + length_ : s;
}

void PathGeometry::buildCellIndex() {
  // Per metre of arc, where an upper-bound search for a point in that metre may start: a
  // lookup then walks a sample or two instead of bisecting the whole line.
  cellFirst_.clear();
  std::size_t cells = std::size_t(length_ / kCell) + 2;
  cellFirst_.reserve(cells);
  for (std::size_t k = 0; k < cells; ++k)
    cellFirst_.push_back(std::size_t(std::upper_bound(arc_.begin(), arc_.end(), float(k) * kCell) - arc_.begin()));
}

std::size_t PathGeometry::segmentAt(float s) const {
  std::size_t it;
  if (s >= 0 && !cellFirst_.empty()) {
    // The cell's first bound must not lie beyond s, whatever the rounding of the division.
    std::size_t k = std::min(std::size_t(s / kCell), cellFirst_.size() - 1);
    while (k > 0 && float(k) * kCell > s) --k;
    it = cellFirst_[k];
    while (it < arc_.size() && arc_[it] <= s) ++it;
  } else {
    it = std::size_t(std::upper_bound(arc_.begin(), arc_.end(), s) - arc_.begin());
  }
  return it == 0 ? 0 : it - 1;
}

glm::vec3 PathGeometry::pointAt(float s) const {
  if (empty()) return glm::vec3(0.0f);
  s = wrap(s);
  std::size_t i = segmentAt(s);
  std::size_t j = i + 1 < samples_.size() ? i + 1 : (closed_ ? 0 : i);
  float start = arc_[i];
  float end = j == 0 ? length_ : arc_[j];
  float u = end > start ? (s - start) / (end - start) : 0.0f;
  return glm::mix(samples_[i], samples_[j], u);
}

glm::vec3 PathGeometry::tangentAt(float s) const {
  glm::vec3 d = pointAt(s + 0.5f) - pointAt(s - 0.5f);
  d.y = 0;
  float len = glm::length(d);
  return len > 1e-5f ? d / len : glm::vec3(0, 0, 1);
}

float PathGeometry::headingAt(float s) const {
  glm::vec3 t = tangentAt(s);
  return std::atan2(t.x, t.z);
}

float PathGeometry::curvatureAt(float s, float span) const {
  span = std::max(span, 1.0f);
  float turned = std::remainder(headingAt(s + span) - headingAt(s), 2.0f * glm::pi<float>());
  return turned / span;
}

float PathGeometry::sharpestBendAhead(float s, float distance, float span) const {
  float sharpest = 0;
  for (float d = 0; d <= distance; d += 2.0f) sharpest = std::max(sharpest, std::fabs(curvatureAt(s + d, span)));
  return sharpest;
}

float PathGeometry::project(const glm::vec3& point) const {
  if (empty()) return 0;
  std::size_t best = 0;
  float bestDistance = 1e30f;
  for (std::size_t i = 0; i < samples_.size(); ++i) {
    float d = flatDistance(samples_[i], point);
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return project(point, arc_[best], 4.0f);
}

float PathGeometry::project(const glm::vec3& point, float hint, float window) const {
  if (empty()) return 0;
  // Fine search along the line near the hint; samples are about a metre apart.
  float bestS = hint;
  float bestDistance = 1e30f;
  const float step = 0.25f;
  for (float d = -window; d <= window; d += step) {
    float s = wrap(hint + d);
    float dist = flatDistance(pointAt(s), point);
    if (dist < bestDistance) {
      bestDistance = dist;
      bestS = s;
    }
  }
  return bestS;
}

float PathGeometry::distanceFrom(const glm::vec3& point, float s) const { return flatDistance(pointAt(s), point); }

}  // namespace veh
