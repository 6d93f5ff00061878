#include "engine/render/DecalStrips.h"

#include "engine/core/Engine.h"
#include "engine/render/QualitySettings.h"

#include <algorithm>

namespace eng {

namespace {

// Half the width across a strip that runs along `direction` on a surface facing `normal`.
glm::vec3 halfWidthAcross(glm::vec3 normal, glm::vec3 direction, float width) {
  glm::vec3 across = glm::cross(normal, direction);
  float length = glm::length(across);
  // A direction along the normal has no sideways axis; the strip gets zero width there instead of
  // a division by zero.
  if (length < 1e-5f) return glm::vec3(0.0f);
  return across / length * (0.5f * width);
}

}  // namespace

void DecalStrips::describeFields(FieldList<DecalStrips>& f) {
  f.add("maxSegments", &DecalStrips::maxSegments, Range::atLeast(0));
  f.add("holdTime", &DecalStrips::holdTime, Range::atLeast(0));
  f.add("fadeTime", &DecalStrips::fadeTime, Range::atLeast(0));
  f.add("ringFade", &DecalStrips::ringFade, Range::between(0, 1));
  f.add("minSegmentLength", &DecalStrips::minSegmentLength, Range::atLeast(0));
  f.add("maxSegmentLength", &DecalStrips::maxSegmentLength, Range::above(0));
  f.add("surfaceOffset", &DecalStrips::surfaceOffset, Range::atLeast(0));
  f.add("color", &DecalStrips::color);
}

int DecalStrips::capacity() const {
  return std::max(0, std::min(maxSegments, QualitySettings::current().maxDecalSegments));
}

double DecalStrips::now() const { return Engine::exists() ? engine().time().time() : 0.0; }

DecalStrips::Pen* DecalStrips::penFor(int key) {
  for (Pen& pen : pens_)
    if (pen.key == key) return &pen;
  return nullptr;
}

void DecalStrips::startStroke(Pen& pen, const Point& point) {
  pen.down = true;
  pen.last = point;
  pen.hasSide = false;
}

void DecalStrips::lift(int key) {
  if (Pen* pen = penFor(key)) pen->down = false;
}

void DecalStrips::extend(int key, const Point& point) {
  std::size_t cap = std::size_t(capacity());
  if (cap != fittedTo_) fitToCapacity(cap);
  if (cap == 0) return;
  Pen* pen = penFor(key);
  if (!pen) {
    pen = &pens_.emplace_back();
    pen->key = key;
  }
  float length = pen->down ? glm::length(point.position - pen->last.position) : 0.0f;
  if (!pen->down || length > maxSegmentLength) {  // a jump (a car put back) starts a new strip
    startStroke(*pen, point);
    return;
  }
  if (length >= std::max(minSegmentLength, 1e-4f)) lay(*pen, point, cap);
}

void DecalStrips::lay(Pen& pen, const Point& point, std::size_t cap) {
  glm::vec3 direction = glm::normalize(point.position - pen.last.position);
  Segment s;
  s.from = pen.last.position + pen.last.normal * surfaceOffset;
  s.to = point.position + point.normal * surfaceOffset;
  // Joined segments share their edge, so a curving mark has no gaps or overlaps at the joints.
  s.fromSide = pen.hasSide ? pen.side : halfWidthAcross(pen.last.normal, direction, pen.last.width);
  s.toSide = halfWidthAcross(point.normal, direction, point.width);
  s.fromStrength = pen.last.strength;
  s.toStrength = point.strength;
  s.born = now();
  s.serial = laid_++;
  if (ring_.size() < cap) {
    ring_.push_back(s);
  } else {
    ring_[next_] = s;
    next_ = (next_ + 1) % cap;
  }
  pen.last = point;
  pen.side = s.toSide;
  pen.hasSide = true;
}

// After a change of the quality level: a smaller cap keeps the newest segments; a larger one
// first puts the ring in age order, so that it keeps overwriting the oldest.
void DecalStrips::fitToCapacity(std::size_t cap) {
  fittedTo_ = cap;
  if (ring_.size() > cap) {
    std::sort(ring_.begin(), ring_.end(), [](const Segment& a, const Segment& b) { return a.serial < b.serial; });
    ring_.erase(ring_.begin(), ring_.end() - std::ptrdiff_t(cap));
    next_ = 0;
  } else if (ring_.size() < cap && next_ != 0) {
    std::rotate(ring_.begin(), ring_.begin() + std::ptrdiff_t(next_), ring_.end());
    next_ = 0;
  }
  if (cap == 0) pens_.clear();
}

void DecalStrips::clear() {
  pens_.clear();
  ring_.clear();
  next_ = 0;
}

float DecalStrips::opacityOf(const Segment& segment, float strength, double now) const {
  // Subtracted as doubles before narrowing, so a long game time costs the age no precision.
  float age = float(now - segment.born);
  float timeFade = 1.0f;
  if (age > holdTime) timeFade = fadeTime > 0 ? std::clamp(1.0f - (age - holdTime) / fadeTime, 0.0f, 1.0f) : 0.0f;
  float cap = float(capacity());
  float rank = float(laid_ - 1 - segment.serial);  // 0 for the newest
  // With a cap of 2000 and ringFade 0.2 the last 400 ranks fade: rank 1600 is still at 1, rank
  // 1800 at 0.5, and rank 2000 or more at 0.
  float ringFactor = cap <= 0 ? 0.0f : ringFade > 0 ? std::clamp((cap - rank) / (cap * ringFade), 0.0f, 1.0f) : (rank < cap ? 1.0f : 0.0f);
  return std::clamp(color.a, 0.0f, 1.0f) * std::clamp(strength, 0.0f, 1.0f) * timeFade * ringFactor;
}

}  // namespace eng
