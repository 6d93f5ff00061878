// The line the autopilot follows answers from values worked out when it is built; these check
// the answers against the geometry itself: a fine search for the nearest point and a circle's
// known bend.
#include "ExtrasFixture.h"

#include "vehicle/PathGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace vehicle_test {
namespace {

// The fixture's test lines, without its engine.
struct Shapes : ExtrasFixture {
  using ExtrasFixture::figureOfEight;
  using ExtrasFixture::oval;
};

float flatDistance(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

// The nearest point within the window by walking it in centimetres.
float nearestByFineSearch(const veh::PathGeometry& line, const glm::vec3& point, float hint, float window) {
  float best = 1e30f;
  for (float d = -window; d <= window; d += 0.01f) best = std::min(best, flatDistance(line.pointAt(hint + d), point));
  return best;
}

std::vector<glm::vec3> openS() {
  std::vector<glm::vec3> points;
  for (int i = 0; i <= 12; ++i) points.push_back({20.0f * std::sin(float(i) * 0.5f), 0, float(i) * 8.0f});
  return points;
}

struct Line {
  const char* name;
  std::vector<glm::vec3> points;
  bool closed;
};

const std::vector<Line>& lines() {
  static const std::vector<Line> all = {{"oval", Shapes::oval(60, 18), true},
                                        {"figure of eight", Shapes::figureOfEight(20), true},
                                        {"open S", openS(), false}};
  return all;
}

TEST(PathGeometryTest, TheNearestPointIsFoundAllRoundTheLine) {
  for (const Line& spec : lines()) {
    SCOPED_TRACE(spec.name);
    veh::PathGeometry line;
    line.build(spec.points, spec.closed);
    for (float s = 0.3f; s < line.length(); s += 3.7f) {
      SCOPED_TRACE(s);
      // Off the line to either side, and looked for from a hint a few metres off.
      glm::vec3 chord = line.pointAt(s + 0.5f) - line.pointAt(s - 0.5f);
      glm::vec3 side = glm::normalize(glm::vec3(chord.z, 0, -chord.x));
      for (float offset : {-2.5f, 0.0f, 1.5f}) {
        glm::vec3 point = line.pointAt(s) + side * offset;
        float found = line.project(point, line.wrap(s + 3.0f), 12.0f);
        EXPECT_NEAR(line.distanceFrom(point, found), nearestByFineSearch(line, point, s + 3.0f, 12.0f), 2e-3f);
      }
    }
  }
}

TEST(PathGeometryTest, ABendIsTheCirclesCurvatureWithItsSideAndCarriesOnOverTheSeam) {
  // The oval's half circles bend right (positive); the figure of eight bends both ways.
  veh::PathGeometry oval;
  oval.build(Shapes::oval(60, 18), true);
  EXPECT_NEAR(oval.curvatureAt(60 + 10, 8), 1.0f / 18.0f, 0.004f);
  EXPECT_NEAR(oval.curvatureAt(20, 8), 0.0f, 1e-3f) << "on the first straight";
  veh::PathGeometry eight;
  eight.build(Shapes::figureOfEight(20), true);
  const float loop = eight.length() / 2;
  EXPECT_NEAR(eight.curvatureAt(loop * 0.5f, 8), 1.0f / 20.0f, 0.004f);
  EXPECT_NEAR(eight.curvatureAt(loop * 1.5f, 8), -1.0f / 20.0f, 0.004f);

  for (const veh::PathGeometry* line : {&oval, &eight}) {
    // The same place asked for on this lap, the last or the next gives the same answer, and a
    // look ahead across the seam is the sharpest of the bends it passes.
    for (float s : {line->length() - 30.0f, line->length() - 4.0f, 2.0f}) {
      SCOPED_TRACE(s);
      EXPECT_NEAR(line->curvatureAt(s - line->length(), 8), line->curvatureAt(s, 8), 1e-4f);
      EXPECT_NEAR(line->curvatureAt(s + line->length(), 8), line->curvatureAt(s, 8), 1e-4f);
      float sharpest = 0;
      for (float d = 0; d <= 60.0f; d += 2.0f) sharpest = std::max(sharpest, std::fabs(line->curvatureAt(s + d, 8)));
      EXPECT_NEAR(line->sharpestBendAhead(s, 60.0f, 8), sharpest, 1e-4f);
    }
  }
}

TEST(PathGeometryTest, TheSharpestBendFromTheBoundsIsTheWalkedOneToTheBit) {
  // Built for the span, the line measures only the samples that could be the sharpest; built
  // without, it measures every one. A wobbly line gives many bends of nearly the same size.
  std::vector<glm::vec3> wobbly;
  for (int i = 0; i < 40; ++i) {
    float a = float(i) / 40.0f * 6.2831853f;
    float r = 50.0f + 6.0f * std::sin(5.0f * a) + 2.0f * std::sin(13.0f * a);
    wobbly.push_back({r * std::sin(a), 0, r * std::cos(a)});
  }
  std::vector<Line> all = lines();
  all.push_back({"wobbly", wobbly, true});
  for (const Line& spec : all) {
    SCOPED_TRACE(spec.name);
    veh::PathGeometry quick, walked;
    quick.build(spec.points, spec.closed, 1.0f, 8.0f);
    walked.build(spec.points, spec.closed);
    for (float s = 0.0f; s < quick.length(); s += 0.37f)
      for (float distance : {0.0f, 3.0f, 40.0f, 97.3f}) {
        SCOPED_TRACE(testing::Message() << "s " << s << " distance " << distance);
        EXPECT_EQ(quick.sharpestBendAhead(s, distance, 8.0f), walked.sharpestBendAhead(s, distance, 8.0f));
      }
    // Another span, a start off the first lap and a look ahead past two laps are walked too.
    EXPECT_EQ(quick.sharpestBendAhead(5.0f, 30.0f, 6.0f), walked.sharpestBendAhead(5.0f, 30.0f, 6.0f));
    EXPECT_EQ(quick.sharpestBendAhead(-7.0f, 30.0f, 8.0f), walked.sharpestBendAhead(-7.0f, 30.0f, 8.0f));
    EXPECT_EQ(quick.sharpestBendAhead(3.0f, 2.5f * quick.length(), 8.0f),
              walked.sharpestBendAhead(3.0f, 2.5f * quick.length(), 8.0f));
  }
}

TEST(PathGeometryTest, ThePointAndTangentAskedTogetherAreTheOnesAskedApart) {
  for (const Line& spec : lines()) {
    SCOPED_TRACE(spec.name);
    veh::PathGeometry line;
    line.build(spec.points, spec.closed);
    // Across the line, at its ends and seam, and off them either side.
    for (float s = -1.3f; s < line.length() + 1.5f; s += 0.29f) {
      SCOPED_TRACE(s);
      glm::vec3 point, tangent;
      line.pointAndTangentAt(s, point, tangent);
      EXPECT_EQ(point, line.pointAt(s));
      EXPECT_EQ(tangent, line.tangentAt(s));
    }
  }
}

TEST(PathGeometryTest, AHintKeepsToItsBranchAtTheCrossingAndAnOpenLineEndsAtItsEnds) {
  veh::PathGeometry eight;
  eight.build(Shapes::figureOfEight(20), true);
  const float loop = eight.length() / 2;
  // The loops touch at the origin: from each side of the crossing the car stays on its loop.
  for (float hint : {loop - 2.0f, loop + 2.0f, 1.0f, eight.length() - 1.0f}) {
    SCOPED_TRACE(hint);
    float found = eight.project(glm::vec3(0.3f, 0, 0.3f), hint, 6.0f);
    float ahead = std::remainder(found - hint, eight.length());
    EXPECT_LE(std::fabs(ahead), 6.0f);
  }

  veh::PathGeometry open;
  open.build(openS(), false);
  EXPECT_FLOAT_EQ(open.project(glm::vec3(0, 0, -10), 2.0f, 12.0f), 0.0f);
  EXPECT_FLOAT_EQ(open.project(glm::vec3(open.pointAt(open.length()) + glm::vec3(0, 0, 10)), open.length() - 2, 12.0f),
                  open.length());
  EXPECT_EQ(open.curvatureAt(open.length() + 1, 8), 0.0f) << "no bend beyond the end";
}

}  // namespace
}  // namespace vehicle_test
