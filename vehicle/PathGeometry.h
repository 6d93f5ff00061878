#pragma once
// A smooth closed (or open) line through waypoints, sampled evenly so that the autopilot can
// ask where along it a point lies, where the line goes next and how sharply it bends.
// Only the ground plane matters for steering; heights are kept for distances on slopes.
//
// The autopilot asks a hundred questions of the line every physics step, so what they need is
// worked out once per sample when the line is built: the arc length, the heading (unwrapped,
// so that a bend is a plain difference of two headings) and each segment's direction on the
// ground. A query between two samples interpolates them.
#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace veh {

class PathGeometry {
 public:
  // A centripetal Catmull-Rom curve through the points, sampled about every `spacing` metres.
  // With a `bendSpan`, sharpestBendAhead is quick for that span (0: every span walks the line).
  void build(const std::vector<glm::vec3>& points, bool closed, float spacing = 1.0f, float bendSpan = 0.0f);
  bool empty() const { return samples_.size() < 2; }
  float length() const { return length_; }
  bool closed() const { return closed_; }

  // The arc length of the nearest point of the line; with a hint, only within `window`
  // metres of it, so that a car on a figure of eight keeps to its own branch at the crossing.
  float project(const glm::vec3& point) const;
  float project(const glm::vec3& point, float hint, float window) const;
  glm::vec3 pointAt(float s) const;
  glm::vec3 tangentAt(float s) const;  // unit, flat on the ground
  // Both of the above at once, as they would answer.
  void pointAndTangentAt(float s, glm::vec3& point, glm::vec3& tangent) const;
  // Bend in radians per metre over the `span` metres starting at s; positive bends right.
  float curvatureAt(float s, float span) const;
  // The largest bend (magnitude) between s and s + distance, sampled every 2 metres. For the
  // span the line was built for, and s on its first lap, only the samples that could be the
  // largest are measured; the answer is the same to the bit.
  float sharpestBendAhead(float s, float distance, float span) const;
  // Distance on the ground from a point to the line near arc length s.
  float distanceFrom(const glm::vec3& point, float s) const;
  // Arc length brought into [0, length) on a closed line, clamped on an open one.
  float wrap(float s) const;

 private:
  // Heading (radians from +z towards +x) counted on across the laps of a closed line, so that
  // the difference of two is the turn between them however often the line is gone round.
  float unwrappedHeadingAt(float s) const;  // on a line that is not empty
  float headingByWalking(float s) const;
  std::size_t segmentAt(float s) const;
  glm::vec3 pointOnSegment(std::size_t i, float s) const;
  static glm::vec3 chordDirection(glm::vec3 d);  // flat and unit
  std::size_t segmentBySearch(float s) const;
  float lapsBefore(float s) const;  // floor(s / length)
  float headingOnFirstLaps(float s) const;
  std::size_t nextSample(std::size_t i) const;
  float segmentEnd(std::size_t i) const;
  void buildCellIndex();
  void buildHeadings();
  void buildBendBounds(float span);
  void buildProjectionBlocks();
  float sharpestBendByWalking(float s, float distance, float span) const;
  bool boundsCoverLookAhead(float s, float distance, float span) const;
  // The heading between samples as the walk interpolates it, in double and without its rounding.
  double exactHeadingAt(double s) const;
  double exactBendAt(double s) const;  // |heading change| over bendSpan_, per metre
  // The nearest point to `point` of segment i between `from` and `to` metres into it; a nearer
  // one than the best so far becomes the best, as an arc length on the lap from `lapStart`.
  void nearestOnSegment(std::size_t i, float from, float to, const glm::vec2& point, float lapStart, float& bestS,
                        float& bestDistance2) const;
  bool wraps() const { return closed_ && length_ > 0; }
  class Walk;

  static constexpr float kCell = 1.0f;  // metres of arc per entry of cellFirst_

  std::vector<glm::vec3> samples_;
  std::vector<float> arc_;  // arc length at each sample
  std::vector<std::size_t> cellFirst_;  // per cell: the first sample beyond the cell's start
  float cellReach_ = 0;  // arc lengths below this have a cell with one after it
  std::vector<float> heading_;  // unwrapped heading of the line at each sample
  // Per segment, what a heading between its samples is read from, in one place.
  struct HeadingSpan {
    float start, end;  // arc lengths
    float from, to;    // headings at either end, the far one counted on across the seam
  };
  std::vector<HeadingSpan> spans_;
  std::vector<glm::vec2> along_;  // per segment (from sample i to the next): unit direction on the ground
  // Per metre of arc over two laps: no bend over bendSpan_ measured from there comes out
  // larger than this, the rounding of the measuring included.
  std::vector<float> bendBound_;
  // Per entry of bendBound_: the largest of it and the next seven two metres apart (a group of
  // samples from there), and how many steps of two metres on that one is.
  std::vector<float> bendGroupBound_;
  std::vector<std::uint8_t> bendGroupLargest_;
  float bendSpan_ = 0;
  // Per kBlock segments: a circle on the ground holding them, so that a projection can pass
  // over a stretch of line that lies farther away than a point of the line already known.
  static constexpr std::size_t kBlock = 4;
  struct Block {
    glm::vec2 centre;
    float radius;
  };
  std::vector<Block> blocks_;
  std::vector<Block> halves_;  // per segment: about its middle, half its length
  float lapTurn_ = 0;  // heading gained over one lap of a closed line (±2π, or 0 for a figure of eight)
  float length_ = 0;
  bool closed_ = true;
};

}  // namespace veh
