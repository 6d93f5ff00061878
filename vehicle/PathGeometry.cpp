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
  heading_.clear();
  along_.clear();
  lapTurn_ = 0;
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
  buildHeadings();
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

void PathGeometry::buildHeadings() {
  // The heading at a sample is that of the chord across the metre around it, which smooths
  // out the kinks between samples; each is counted on from the one before.
  const std::size_t n = samples_.size();
  heading_.resize(n);
  along_.resize(n);
  float previous = 0;
  for (std::size_t i = 0; i < n; ++i) {
    glm::vec3 d = pointAt(arc_[i] + 0.5f) - pointAt(arc_[i] - 0.5f);
    float heading = glm::length(glm::vec2(d.x, d.z)) > 1e-5f ? std::atan2(d.x, d.z) : previous;
    heading_[i] = i == 0 ? heading : heading_[i - 1] + std::remainder(heading - previous, 2.0f * glm::pi<float>());
    previous = heading;

    const glm::vec3& next = samples_[nextSample(i)];
    glm::vec2 step(next.x - samples_[i].x, next.z - samples_[i].z);
    float length = glm::length(step);
    along_[i] = length > 1e-6f ? step / length : glm::vec2(0.0f);
  }
  if (closed_) {
    float first = heading_[0];
    lapTurn_ = heading_[n - 1] + std::remainder(first - previous, 2.0f * glm::pi<float>()) - first;
  }
}

std::size_t PathGeometry::nextSample(std::size_t i) const {
  if (i + 1 < samples_.size()) return i + 1;
  return closed_ ? 0 : i;
}

float PathGeometry::segmentEnd(std::size_t i) const { return i + 1 < arc_.size() ? arc_[i + 1] : length_; }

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
  std::size_t j = nextSample(i);
  float start = arc_[i];
  float end = j == 0 ? length_ : arc_[j];
  float u = end > start ? (s - start) / (end - start) : 0.0f;
  return glm::mix(samples_[i], samples_[j], u);
}

// Walks along the line towards growing arc length, a segment or two per question: the
// questions of one step all look ahead from where the car is.
class PathGeometry::Walk {
 public:
  Walk(const PathGeometry& line, float s) : line_(line) {
    if (line_.wraps()) {
      float laps = std::floor(s / line_.length_);
      lapStart_ = laps * line_.length_;
      turns_ = laps * line_.lapTurn_;
    }
    i_ = line_.segmentAt(local(s));
  }

  // For an s no smaller than the one asked before.
  float headingAt(float s) {
    const float at = local(s);
    const std::size_t last = line_.arc_.size() - 1;
    while (i_ < last && line_.arc_[i_ + 1] <= at) ++i_;
    const std::size_t j = line_.nextSample(i_);
    if (j == i_) return turns_ + line_.heading_[i_];  // beyond the end of an open line
    const float start = line_.arc_[i_], end = line_.segmentEnd(i_);
    const float u = end > start ? std::clamp((at - start) / (end - start), 0.0f, 1.0f) : 0.0f;
    const float next = j == 0 ? line_.heading_[0] + line_.lapTurn_ : line_.heading_[j];
    return turns_ + line_.heading_[i_] + (next - line_.heading_[i_]) * u;
  }

 private:
  // Arc length from the start of the lap the walk has reached.
  float local(float s) {
    if (!line_.wraps()) return std::clamp(s, 0.0f, line_.length_);
    while (s - lapStart_ >= line_.length_) {
      lapStart_ += line_.length_;
      turns_ += line_.lapTurn_;
      i_ = 0;
    }
    return std::max(0.0f, s - lapStart_);
  }

  const PathGeometry& line_;
  std::size_t i_ = 0;
  float lapStart_ = 0;
  float turns_ = 0;
};

float PathGeometry::unwrappedHeadingAt(float s) const {
  if (empty()) return 0;
  return Walk(*this, s).headingAt(s);
}

// The chord across the metre around s, as at the samples: asked once a step, it needs no table.
glm::vec3 PathGeometry::tangentAt(float s) const {
  glm::vec3 d = pointAt(s + 0.5f) - pointAt(s - 0.5f);
  d.y = 0;
  float len = glm::length(d);
  return len > 1e-5f ? d / len : glm::vec3(0, 0, 1);
}

float PathGeometry::curvatureAt(float s, float span) const {
  if (empty()) return 0;
  span = std::max(span, 1.0f);
  return (unwrappedHeadingAt(s + span) - unwrappedHeadingAt(s)) / span;
}

float PathGeometry::sharpestBendAhead(float s, float distance, float span) const {
  if (empty()) return 0;
  span = std::max(span, 1.0f);
  Walk near(*this, s), far(*this, s + span);
  float sharpest = 0;
  for (float d = 0; d <= distance; d += 2.0f)
    sharpest = std::max(sharpest, std::fabs(far.headingAt(s + d + span) - near.headingAt(s + d)) / span);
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
  float from = hint - window, to = hint + window;
  if (!wraps()) {
    from = std::clamp(from, 0.0f, length_);
    to = std::clamp(to, from, length_);
  } else if (to - from > length_) {
    to = from + length_;
  }
  // Each segment the window covers, in order of arc length, gives its nearest point.
  float lapStart = wraps() ? std::floor(from / length_) * length_ : 0.0f;
  std::size_t i = segmentAt(std::max(0.0f, from - lapStart));
  const glm::vec2 target(point.x, point.z);
  float bestS = hint, bestDistance2 = 1e30f;
  for (std::size_t visited = 0; visited <= samples_.size(); ++visited) {
    const float start = lapStart + arc_[i], end = lapStart + segmentEnd(i);
    const float a = std::max(start, from), b = std::min(end, to);
    if (a <= b) nearestOnSegment(i, a - start, b - start, target, lapStart, bestS, bestDistance2);
    if (end >= to) break;
    const std::size_t next = nextSample(i);
    if (next == i) break;  // the end of an open line
    if (next == 0) lapStart += length_;
    i = next;
  }
  return wrap(bestS);
}

void PathGeometry::nearestOnSegment(std::size_t i, float from, float to, const glm::vec2& point, float lapStart,
                                    float& bestS, float& bestDistance2) const {
  const glm::vec2 start(samples_[i].x, samples_[i].z);
  const float t = std::clamp(glm::dot(point - start, along_[i]), from, to);
  const glm::vec2 offset = point - (start + along_[i] * t);
  const float distance2 = glm::dot(offset, offset);
  if (distance2 < bestDistance2) {
    bestDistance2 = distance2;
    bestS = lapStart + arc_[i] + t;
  }
}

float PathGeometry::distanceFrom(const glm::vec3& point, float s) const { return flatDistance(pointAt(s), point); }

}  // namespace veh
