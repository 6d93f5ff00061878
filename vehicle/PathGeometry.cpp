#include "vehicle/PathGeometry.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

namespace veh {

namespace {
// A look ahead of more samples than this walks the line (it never does in a race: at top
// speed the braking distance is about a hundred metres).
constexpr std::size_t kMaxBendSamples = 160;
constexpr std::size_t kBendGroup = 8;  // samples (16 m) whose bounds are looked at as one
// A metre per bound (finer ones spare few measurements and cost more to build). A power of
// two, so that an arc length scaled by it is exact.
constexpr float kBendCellsPerMetre = 1.0f;

float flatDistance(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

// No point within `radius` of `centre` comes within `reach` of `target`.
bool circleBeyond(const glm::vec2& centre, float radius, const glm::vec2& target, float reach) {
  const float beyond = radius + reach;
  const glm::vec2 offset = centre - target;
  return glm::dot(offset, offset) > beyond * beyond;
}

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

void PathGeometry::build(const std::vector<glm::vec3>& points, bool closed, float spacing, float bendSpan) {
  samples_.clear();
  arc_.clear();
  cellFirst_.clear();
  cellReach_ = 0;
  heading_.clear();
  spans_.clear();
  along_.clear();
  bendBound_.clear();
  bendGroupBound_.clear();
  bendGroupLargest_.clear();
  bendSpan_ = 0;
  blocks_.clear();
  halves_.clear();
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
  buildProjectionBlocks();
  if (bendSpan > 0) buildBendBounds(bendSpan);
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
  cellReach_ = float(cells - 1);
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
  // Beyond the end of an open line the heading holds: a segment of no length turning nowhere.
  spans_.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t j = nextSample(i);
    const float next = j == i ? heading_[i] : j == 0 ? heading_[0] + lapTurn_ : heading_[j];
    spans_[i] = {arc_[i], segmentEnd(i), heading_[i], next};
  }
}

void PathGeometry::buildBendBounds(float span) {
  span = std::max(span, 1.0f);  // as sharpestBendAhead takes it
  // The bound is worked out for a line of finite headings and samples apart; any other walks.
  const std::size_t n = samples_.size();
  // (A line of a hundred kilometres would round arc lengths by more than the bounds allow.)
  if (!(length_ < 1.0e5f) || !std::isfinite(lapTurn_)) return;
  double headingMax = 0, stepMax = 0, slopeMax = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (!std::isfinite(heading_[i])) return;
    headingMax = std::max(headingMax, double(std::fabs(heading_[i])));
    const std::size_t j = nextSample(i);
    if (j == i) continue;
    const double length = double(segmentEnd(i)) - double(arc_[i]);
    if (!(length > 1e-4)) return;
    const double step = std::fabs((j == 0 ? double(heading_[0] + lapTurn_) : double(heading_[j])) - double(heading_[i]));
    stepMax = std::max(stepMax, step);
    slopeMax = std::max(slopeMax, step / length);
  }
  headingMax += std::fabs(double(lapTurn_));  // a look ahead reaches into the second lap

  // How far a bend the walk measures can lie from the exact one: a few roundings of each
  // heading's size and of its interpolation, and the far end asked at an arc length rounded
  // on the second lap, where the heading moves at most slopeMax a metre. Four times over.
  const double eps = std::numeric_limits<float>::epsilon();
  const double headingError = eps * (3.0 * headingMax + 6.0 * stepMax) + slopeMax * eps * (2.0 * double(length_) + span);
  const double bendError = 4.0 * headingError / span;

  // The measured bend is linear in s between the places where either end of the span crosses
  // a sample, so its largest in a stretch is at one of them or at the stretch's ends.
  std::vector<double> kinks;
  const double lap = length_;
  for (std::size_t i = 0; i < n; ++i)
    for (double kink : {double(arc_[i]), double(arc_[i]) - span}) {
      if (!wraps()) {
        if (kink >= 0) kinks.push_back(kink);
        continue;
      }
      kink -= std::floor(kink / lap) * lap;
      for (double copy : {kink - lap, kink, kink + lap, kink + 2.0 * lap}) kinks.push_back(copy);
    }
  if (wraps()) kinks.push_back(lap);
  std::sort(kinks.begin(), kinks.end());

  bendSpan_ = span;
  // The look ahead runs on into the second lap.
  const std::size_t cells = std::size_t(2.0f * length_ * kBendCellsPerMetre) + 1;
  bendBound_.resize(cells);
  for (std::size_t k = 0; k < cells; ++k) {
    // A quarter metre more to either side, though a question lands where it is asked.
    const double from = double(k) / kBendCellsPerMetre - 0.25, to = double(k + 1) / kBendCellsPerMetre + 0.25;
    double largest = std::max(exactBendAt(from), exactBendAt(to));
    for (auto it = std::lower_bound(kinks.begin(), kinks.end(), from); it != kinks.end() && *it <= to; ++it)
      largest = std::max(largest, exactBendAt(*it));
    const double bound = largest * (1.0 + 4.0 * eps) + bendError;
    bendBound_[k] = std::nextafter(float(bound), std::numeric_limits<float>::infinity());
  }
  // A group's samples are asked every other cell from its first: per cell, the largest bound of
  // those (cut off at the end of the bounds) and which of them it is.
  bendGroupBound_.resize(cells);
  bendGroupLargest_.resize(cells);
  for (std::size_t k = 0; k < cells; ++k) {
    std::size_t largest = 0;
    for (std::size_t m = 1; m < kBendGroup && k + 2 * m < cells; ++m)
      if (bendBound_[k + 2 * m] > bendBound_[k + 2 * largest]) largest = m;
    bendGroupBound_[k] = bendBound_[k + 2 * largest];
    bendGroupLargest_[k] = std::uint8_t(largest);
  }
}

double PathGeometry::exactHeadingAt(double s) const {
  double turns = 0;
  if (wraps()) {
    const double laps = std::floor(s / double(length_));
    s -= laps * double(length_);
    turns = laps * double(lapTurn_);
  } else {
    s = std::clamp(s, 0.0, double(length_));
  }
  auto it = std::upper_bound(arc_.begin(), arc_.end(), s, [](double value, float arc) { return value < double(arc); });
  const std::size_t i = it == arc_.begin() ? 0 : std::size_t(it - arc_.begin()) - 1;
  const std::size_t j = nextSample(i);
  if (j == i) return turns + heading_[i];
  const double start = arc_[i], end = segmentEnd(i);
  const double u = std::clamp((s - start) / (end - start), 0.0, 1.0);
  const double next = j == 0 ? double(heading_[0] + lapTurn_) : double(heading_[j]);
  return turns + heading_[i] + (next - heading_[i]) * u;
}

double PathGeometry::exactBendAt(double s) const {
  return std::fabs(exactHeadingAt(s + bendSpan_) - exactHeadingAt(s)) / bendSpan_;
}

void PathGeometry::buildProjectionBlocks() {
  // Each block's circle holds its segments end to end, centred on the middle of their extent.
  const std::size_t n = samples_.size();
  blocks_.clear();
  for (std::size_t first = 0; first < n; first += kBlock) {
    const std::size_t last = std::min(first + kBlock, n - 1 + (closed_ ? 1 : 0));  // the end of its last segment
    glm::vec2 low(1e30f), high(-1e30f);
    for (std::size_t i = first; i <= last; ++i) {
      const glm::vec3& p = samples_[i % n];
      low = glm::min(low, glm::vec2(p.x, p.z));
      high = glm::max(high, glm::vec2(p.x, p.z));
    }
    const glm::vec2 centre = 0.5f * (low + high);
    float radius = 0;
    for (std::size_t i = first; i <= last; ++i) {
      const glm::vec3& p = samples_[i % n];
      radius = std::max(radius, glm::length(glm::vec2(p.x, p.z) - centre));
    }
    blocks_.push_back({centre, radius});
  }
  // And each segment's own circle, about its middle.
  halves_.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    const glm::vec3& a = samples_[i];
    const glm::vec3& b = samples_[nextSample(i)];
    const glm::vec2 middle(0.5f * (a.x + b.x), 0.5f * (a.z + b.z));
    halves_[i] = {middle, 0.5f * flatDistance(a, b)};
  }
}

inline std::size_t PathGeometry::nextSample(std::size_t i) const {
  if (i + 1 < arc_.size()) return i + 1;
  return closed_ ? 0 : i;
}

inline float PathGeometry::segmentEnd(std::size_t i) const { return i + 1 < arc_.size() ? arc_[i + 1] : length_; }

inline float PathGeometry::lapsBefore(float s) const {
  // Within a lap either side of the first the quotient cannot round across a whole number,
  // so its floor is known without dividing. (Zeros of either sign, and a quotient so small
  // that it would round to zero, are left to the division.)
  if (s > 0 && s < length_) return 0.0f;
  if (s >= length_ && s < 2.0f * length_) return 1.0f;
  if (s < -1e-6f * length_ && s >= -length_) return -1.0f;
  return std::floor(s / length_);
}

inline std::size_t PathGeometry::segmentAt(float s) const {
  static_assert(kCell == 1.0f);
  if (s >= 0 && s < cellReach_) {
    // A cell is a whole metre: the whole metres of s name it, with no rounding to allow for.
    std::size_t it = cellFirst_[std::uint32_t(s)];
    while (it < arc_.size() && arc_[it] <= s) ++it;
    return it - 1;  // never the first sample's index: its arc (0) is not beyond s
  }
  return segmentBySearch(s);
}

std::size_t PathGeometry::segmentBySearch(float s) const {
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

inline glm::vec3 PathGeometry::pointOnSegment(std::size_t i, float s) const {
  std::size_t j = nextSample(i);
  float start = arc_[i];
  float end = j == 0 ? length_ : arc_[j];
  float u = end > start ? (s - start) / (end - start) : 0.0f;
  return glm::mix(samples_[i], samples_[j], u);
}

glm::vec3 PathGeometry::pointAt(float s) const {
  if (empty()) return glm::vec3(0.0f);
  if (!(s >= 0 && s < length_)) s = wrap(s);  // wrap leaves those as they are
  return pointOnSegment(segmentAt(s), s);
}

void PathGeometry::pointAndTangentAt(float s, glm::vec3& point, glm::vec3& tangent) const {
  const float back = s - 0.5f, ahead = s + 0.5f;
  if (empty() || !(back >= 0 && ahead < length_)) {
    point = pointAt(s);
    tangent = tangentAt(s);
    return;
  }
  // The three in order along one lap: each segment is found on from the one before.
  const std::size_t last = arc_.size() - 1;
  std::size_t i = segmentAt(back);
  const glm::vec3 behind = pointOnSegment(i, back);
  while (i < last && arc_[i + 1] <= s) ++i;
  point = pointOnSegment(i, s);
  while (i < last && arc_[i + 1] <= ahead) ++i;
  tangent = chordDirection(pointOnSegment(i, ahead) - behind);
}

// Walks along the line towards growing arc length, a segment or two per question: the
// questions of one step all look ahead from where the car is.
class PathGeometry::Walk {
 public:
  Walk(const PathGeometry& line, float s) : line_(line) {
    if (line_.wraps()) {
      float laps = line_.lapsBefore(s);
      lapStart_ = laps * line_.length_;
      turns_ = laps * line_.lapTurn_;
    }
    i_ = line_.segmentAt(local(s));
  }

  // For an s no smaller than the one asked before.
  float headingAt(float s) {
    const float at = local(s);
    const std::size_t last = line_.arc_.size() - 1;
    // Far ahead (the questions in between were skipped): looked up rather than walked to.
    if (i_ + 2 < last && line_.arc_[i_ + 2] <= at) i_ = line_.segmentAt(at);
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

// What a walk from the first lap answers at s, within two laps of the start, without the walk.
inline float PathGeometry::headingOnFirstLaps(float s) const {
  float turns = 0, at = s;
  if (!wraps()) {
    at = std::clamp(s, 0.0f, length_);
  } else if (s >= length_) {
    turns = lapTurn_;
    at = s - length_;
  } else {
    turns = 0.0f * lapTurn_;  // as a walk counts it: a zero of either sign
  }
  // (At the end of an open line turns is +0, so the sum is no zero of the wrong sign for the
  // span's zero turn to flip.)
  const HeadingSpan& span = spans_[segmentAt(at)];
  const float u = span.end > span.start ? std::clamp((at - span.start) / (span.end - span.start), 0.0f, 1.0f) : 0.0f;
  return turns + span.from + (span.to - span.from) * u;
}

inline float PathGeometry::unwrappedHeadingAt(float s) const {
  if (!wraps() || (s > 0 && s < 2.0f * length_)) return headingOnFirstLaps(s);
  return headingByWalking(s);
}

float PathGeometry::headingByWalking(float s) const { return Walk(*this, s).headingAt(s); }

// The chord across the metre around s, as at the samples: asked once a step, it needs no table.
glm::vec3 PathGeometry::tangentAt(float s) const { return chordDirection(pointAt(s + 0.5f) - pointAt(s - 0.5f)); }

glm::vec3 PathGeometry::chordDirection(glm::vec3 d) {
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
  if (!boundsCoverLookAhead(s, distance, span)) return sharpestBendByWalking(s, distance, span);
  // The samples are every 2 m from s, as far as the distance reaches; d = 2k is exact.
  const std::size_t count = std::size_t(distance * 0.5f) + 1;
  // Sample k lies at s + 2k, rounded; that lies within a quarter metre of its cell counted on
  // from the first sample's, which the bounds allow for.
  static_assert(kBendCellsPerMetre == 1.0f);
  const std::size_t firstCell = std::uint32_t(s);
  auto cellOf = [&](std::size_t k) { return firstCell + 2 * k; };
  auto boundAt = [&](std::size_t k) { return bendBound_[cellOf(k)]; };
  auto bendAt = [&](std::size_t k) {
    const float near = s + 2.0f * float(k);
    return std::fabs(headingOnFirstLaps(near + span) - headingOnFirstLaps(near)) / span;
  };
  // What each group of samples could come to at most; the group that could come to the most,
  // and in it the sample that could, is measured first. The others are measured only where
  // they could come to more: the largest is the same as if every sample were measured, and
  // each one measured is what a walk along the line measures.
  std::array<float, kMaxBendSamples / kBendGroup> groupBound;
  const std::size_t groups = (count + kBendGroup - 1) / kBendGroup;
  std::array<std::size_t, kMaxBendSamples / kBendGroup> groupLargest;
  std::size_t likeliestGroup = 0;
  for (std::size_t g = 0; g < groups; ++g) {
    const std::size_t first = g * kBendGroup;
    groupBound[g] = bendGroupBound_[cellOf(first)];
    groupLargest[g] = first + bendGroupLargest_[cellOf(first)];
    if (groupLargest[g] >= count) {
      // The last group ends short of the samples its bound counts: its own are looked at.
      groupLargest[g] = first;
      for (std::size_t k = first + 1; k < count; ++k)
        if (boundAt(k) > boundAt(groupLargest[g])) groupLargest[g] = k;
      groupBound[g] = boundAt(groupLargest[g]);
    }
    if (groupBound[g] > groupBound[likeliestGroup]) likeliestGroup = g;
  }
  auto groupEnd = [&](std::size_t g) { return std::min(count, (g + 1) * kBendGroup); };
  const std::size_t likeliest = groupLargest[likeliestGroup];
  float sharpest = std::max(0.0f, bendAt(likeliest));
  for (std::size_t g = 0; g < groups; ++g) {
    if (groupBound[g] <= sharpest) continue;
    for (std::size_t k = g * kBendGroup; k < groupEnd(g); ++k)
      if (k != likeliest && boundAt(k) > sharpest) sharpest = std::max(sharpest, bendAt(k));
  }
  return sharpest;
}

bool PathGeometry::boundsCoverLookAhead(float s, float distance, float span) const {
  if (bendBound_.empty() || span != bendSpan_) return false;
  if (!(s >= 0 && distance >= 0 && distance < 2.0f * float(kMaxBendSamples - 1))) return false;
  // The bounds run to the end of the second lap, and allow for one lap's turn in the headings.
  return (closed_ ? s < length_ : s <= length_) && s + distance + span < 2.0f * length_;
}

float PathGeometry::sharpestBendByWalking(float s, float distance, float span) const {
  Walk near(*this, s), far(*this, s + span);
  float sharpest = 0;
  for (float d = 0; d <= distance; d += 2.0f)
    sharpest = std::max(sharpest, std::fabs(far.headingAt(s + d + span) - near.headingAt(s + d)) / span);
  return sharpest;
}

inline void PathGeometry::nearestOnSegment(std::size_t i, float from, float to, const glm::vec2& point, float lapStart,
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
  // Each segment the window covers, in order of arc length, gives its nearest point. A block
  // of segments wholly farther than a point of the window (the hint's) is passed over: none of
  // its points could be the nearest, so the answer is the one of the whole window.
  const glm::vec2 target(point.x, point.z);
  const glm::vec3 atHint = pointAt(std::min(std::max(hint, from), to));
  // The slack is far more than the rounding of any distance here, on a track of any size.
  const float slack = 0.01f + 1e-5f * (std::fabs(point.x) + std::fabs(point.z));
  float reach = glm::length(glm::vec2(atHint.x, atHint.z) - target) + slack;
  float lapStart = wraps() ? lapsBefore(from) * length_ : 0.0f;
  std::size_t i = segmentAt(std::max(0.0f, from - lapStart));
  float bestS = hint, bestDistance2 = 1e30f;
  // As many segments as a lap has, and one more, at most (the window is a lap at most).
  static_assert((kBlock & (kBlock - 1)) == 0);
  const std::size_t n = arc_.size();
  for (std::size_t visited = 0; visited <= n;) {
    const std::size_t blockLast = std::min(i | (kBlock - 1), n - 1);  // on an open line, its end point
    const Block& block = blocks_[i / kBlock];
    if (circleBeyond(block.centre, block.radius, target, reach)) {
      visited += blockLast - i;
      i = blockLast;
      if (lapStart + segmentEnd(i) >= to) break;
    } else {
      bool windowDone = false;
      for (;;) {
        const float start = lapStart + arc_[i], end = lapStart + segmentEnd(i);
        const float a = std::max(start, from), b = std::min(end, to);
        if (a <= b && !circleBeyond(halves_[i].centre, halves_[i].radius, target, reach)) {
          const float before = bestDistance2;
          nearestOnSegment(i, a - start, b - start, target, lapStart, bestS, bestDistance2);
          // A nearer point found is a nearer bound on the rest.
          if (bestDistance2 < before) reach = std::min(reach, std::sqrt(bestDistance2) + slack);
        }
        if (end >= to || (i < blockLast && ++visited > n)) {
          windowDone = true;
          break;
        }
        if (i == blockLast) break;
        ++i;
      }
      if (windowDone) break;
    }
    ++visited;
    const std::size_t next = nextSample(i);
    if (next == i) break;  // the end of an open line
    if (next == 0) lapStart += length_;
    i = next;
  }
  return wrap(bestS);
}

float PathGeometry::distanceFrom(const glm::vec3& point, float s) const { return flatDistance(pointAt(s), point); }

}  // namespace veh
