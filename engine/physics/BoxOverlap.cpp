#include "engine/physics/BoxOverlap.h"

#include <cmath>

namespace eng {


bool boxesOverlap(const btTransform& a, const btVector3& halfA, const btTransform& b, const btVector3& halfB) {
  const btMatrix3x3& ra = a.getBasis();
  const btMatrix3x3& rb = b.getBasis();
  // B's centre in A's frame.
  const btVector3 d = b.getOrigin() - a.getOrigin();
  const btScalar t[3] = {d.dot(ra.getColumn(0)), d.dot(ra.getColumn(1)), d.dot(ra.getColumn(2))};
  // Most pairs a trigger tests are something inside a zone, with its centre inside: then the
  // boxes share that point, and none of the 15 axes below could separate them (each axis's
  // extents exceed the centre's distance by at least the slack, far more than the rounding),
  // so the answer is the one the full test gives, without it.
  if (std::fabs(t[0]) <= halfA[0] && std::fabs(t[1]) <= halfA[1] && std::fabs(t[2]) <= halfA[2]) return true;

  // B's axes in A's frame.
  btScalar r[3][3], absR[3][3];
  // A small slack keeps near-parallel edge axes (whose cross products vanish) from giving a
  // false separation through rounding.
  const btScalar slack = btScalar(1e-6);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      r[i][j] = ra.getColumn(i).dot(rb.getColumn(j));
      absR[i][j] = std::fabs(r[i][j]) + slack;
    }

  // A's face normals.
  for (int i = 0; i < 3; ++i) {
    btScalar extentB = halfB[0] * absR[i][0] + halfB[1] * absR[i][1] + halfB[2] * absR[i][2];
    if (std::fabs(t[i]) > halfA[i] + extentB) return false;
  }
  // B's face normals.
  for (int j = 0; j < 3; ++j) {
    btScalar extentA = halfA[0] * absR[0][j] + halfA[1] * absR[1][j] + halfA[2] * absR[2][j];
    btScalar distance = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
    if (std::fabs(distance) > extentA + halfB[j]) return false;
  }
  // The nine cross products of an edge of A with an edge of B (a pair inside a zone, the
  // common case, goes through all of them: the next axes come from a table, not a division).
  static constexpr int kNext[3] = {1, 2, 0}, kAfterNext[3] = {2, 0, 1};
  for (int i = 0; i < 3; ++i) {
    const int i1 = kNext[i], i2 = kAfterNext[i];
    for (int j = 0; j < 3; ++j) {
      const int j1 = kNext[j], j2 = kAfterNext[j];
      btScalar extentA = halfA[i1] * absR[i2][j] + halfA[i2] * absR[i1][j];
      btScalar extentB = halfB[j1] * absR[i][j2] + halfB[j2] * absR[i][j1];
      btScalar distance = t[i2] * r[i1][j] - t[i1] * r[i2][j];
      if (std::fabs(distance) > extentA + extentB) return false;
    }
  }
  return true;
}

}  // namespace eng
