#pragma once
// A smooth closed (or open) line through waypoints, sampled evenly so that the autopilot can
// ask where along it a point lies, where the line goes next and how sharply it bends.
// Only the ground plane matters for steering; heights are kept for distances on slopes.
#include <glm/glm.hpp>

#include <vector>

namespace veh {

class PathGeometry {
 public:
  // A centripetal Catmull-Rom curve through the points, sampled about every `spacing` metres.
  void build(const std::vector<glm::vec3>& points, bool closed, float spacing = 1.0f);
  bool empty() const { return samples_.size() < 2; }
  float length() const { return length_; }
  bool closed() const { return closed_; }

  // The arc length of the nearest point of the line; with a hint, only within `window`
  // metres of it, so that a car on a figure of eight keeps to its own branch at the crossing.
  float project(const glm::vec3& point) const;
  float project(const glm::vec3& point, float hint, float window) const;
  glm::vec3 pointAt(float s) const;
  glm::vec3 tangentAt(float s) const;  // unit, flat on the ground
  // Bend in radians per metre over the `span` metres starting at s; positive bends right.
  float curvatureAt(float s, float span) const;
  // The largest bend (magnitude) between s and s + distance.
  float sharpestBendAhead(float s, float distance, float span) const;
  // Distance on the ground from a point to the line near arc length s.
  float distanceFrom(const glm::vec3& point, float s) const;
  // Arc length brought into [0, length) on a closed line, clamped on an open one.
  float wrap(float s) const;

 private:
  float headingAt(float s) const;
  std::size_t segmentAt(float s) const;
  void buildCellIndex();

  static constexpr float kCell = 1.0f;  // metres of arc per entry of cellFirst_

  std::vector<glm::vec3> samples_;
  std::vector<float> arc_;  // arc length at each sample
  std::vector<std::size_t> cellFirst_;  // per cell: the first sample beyond the cell's start
  float length_ = 0;
  bool closed_ = true;
};

}  // namespace veh
