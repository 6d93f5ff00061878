#pragma once
// A car's body as one mesh with five material slots: 0 paint, 1 glass, 2 trim (grille,
// skirts, wheel wells, window seals), 3 headlamps, 4 tail lamps. The lower body is a loft of
// rounded cross-sections along the car, cut away over the wheels into arches and raised
// into fenders around them; the greenhouse is a second loft on top of it.
#include "CarShape.h"
#include "MeshBuilder.h"

namespace carparts {

enum BodySlot { kPaint = 0, kGlass, kTrim, kHeadlamp, kTaillamp };

// Where the lower body's outer surface is, for parts that sit on it (decals).
struct BodySurface {
  const CarShape& shape;
  float halfWidth(float z, bool withFlare = true) const;  // plan view
  float top(float z) const;                               // the lower body's top along the middle
  float bottom() const { return shape.sill; }
  float archTop(float z) const;  // the arch edge's height at z, or a very low value off the wheels
  float archRadius() const { return shape.wheelRadius + shape.archClearance; }
  float centreY(float z) const { return 0.5f * (bottom() + top(z)); }
  float halfHeight(float z) const { return 0.5f * (top(z) - bottom()); }
  // The outer side of a plain section (between the arches) at height y: x and the normal.
  glm::vec3 sidePoint(float z, float y, glm::vec3* normal) const;
  // The hood or deck top at x across the car.
  glm::vec3 topPoint(float z, float x, glm::vec3* normal) const;
};

MeshBuilder buildBody(const CarShape& shape);

}  // namespace carparts
