#include "CarBody.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace carparts {
namespace {

constexpr float kPi = 3.14159265358979f;

float smoothstep(float e0, float e1, float x) {
  float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// A grid of points with normals summed from its quads, so a loft shades smoothly whatever
// its parametrisation does near collapsed rows.
struct Grid {
  int rows, cols;  // cols wrap round when `closed`
  bool closed;
  std::vector<glm::vec3> p;
  // The column wraps in both directions, so j = cols gives column 0 and j = -1 gives the last one.
  // The row is not wrapped and must lie in 0 to rows - 1.
  glm::vec3& at(int i, int j) { return p[std::size_t(i * cols + ((j % cols + cols) % cols))]; }
};

// quadOutward(a, b, c, d): corners in the order whose (b − a) × (c − a) points out.
template <class Classify>
void emitGrid(MeshBuilder& mesh, Grid& g, bool flipOrder, Classify classify) {
  // Two passes are needed: a vertex normal is complete only after the quads around it have been
  // summed, and vertices are added with their normals. The sums stay unnormalised, so larger quads
  // weigh more.
  std::vector<glm::vec3> normals(g.p.size(), glm::vec3(0));
  // A closed grid has one more strip, joining the last column back to the first. An open one stops
  // a column short.
  int jEnd = g.closed ? g.cols : g.cols - 1;
  // The two orders wind opposite ways. The lower body's ring runs anticlockwise from +x, while the
  // cabin's columns run from -x over the top to +x, so the cabin passes flipOrder to keep its
  // faces pointing out.
  auto corners = [&](int i, int j, std::array<std::pair<int, int>, 4>& c) {
    if (!flipOrder)
      c = {{{i, j}, {i, j + 1}, {i + 1, j + 1}, {i + 1, j}}};
    else
      c = {{{i, j}, {i + 1, j}, {i + 1, j + 1}, {i, j + 1}}};
  };
  auto index = [&](int i, int j) { return std::size_t(i * g.cols + ((j % g.cols + g.cols) % g.cols)); };
  for (int i = 0; i + 1 < g.rows; ++i)
    for (int j = 0; j < jEnd; ++j) {
      std::array<std::pair<int, int>, 4> c;
      corners(i, j, c);
      glm::vec3 a = g.at(c[0].first, c[0].second), b = g.at(c[1].first, c[1].second),
                cc = g.at(c[2].first, c[2].second), d = g.at(c[3].first, c[3].second);
      // Adds the cross products of both triangles of the quad. If two corners coincide, one
      // triangle vanishes and the other still supplies the direction.
      glm::vec3 n = glm::cross(b - a, cc - a) + glm::cross(cc - a, d - a);
      for (auto& k : c) normals[index(k.first, k.second)] += n;
    }
  // Grid point k gets mesh id ids[k], so neighbouring quads share vertices and shade smoothly,
  // even across a change of slot.
  std::vector<std::uint32_t> ids(g.p.size());
  for (std::size_t k = 0; k < g.p.size(); ++k) ids[k] = mesh.vertex(g.p[k], normals[k]);
  for (int i = 0; i + 1 < g.rows; ++i)
    for (int j = 0; j < jEnd; ++j) {
      std::array<std::pair<int, int>, 4> c;
      corners(i, j, c);
      glm::vec3 a = g.at(c[0].first, c[0].second), b = g.at(c[1].first, c[1].second),
                cc = g.at(c[2].first, c[2].second), d = g.at(c[3].first, c[3].second);
      glm::vec3 centre = 0.25f * (a + b + cc + d);
      glm::vec3 n = glm::cross(b - a, cc - a) + glm::cross(cc - a, d - a);
      float len = glm::length(n);
      // A quad without area is dropped before the division by len, which would otherwise hand
      // classify an undefined normal.
      if (len < 1e-9f) continue;
      int slot = classify(centre, n / len, i, j);
      mesh.quad(slot, ids[index(c[0].first, c[0].second)], ids[index(c[1].first, c[1].second)],
                ids[index(c[2].first, c[2].second)], ids[index(c[3].first, c[3].second)]);
    }
}

}  // namespace

// Half the car's width at z. Past the corner start the plan follows a quarter ellipse down to
// endWidth. The hatchback's nose corner starts at 1.95 - 0.5 = 1.45; at z = 1.95 t is 1 and the
// result is 0.85 * 0.84 = 0.714. Capping t at 1 holds that width beyond the ends.
float BodySurface::halfWidth(float z, bool withFlare) const {
  const CarShape& s = shape;
  float half = 0.5f * s.width;
  float front = 0.5f * s.length - s.noseCorner;
  float back = -0.5f * s.length + s.tailCorner;
  float factor = 1;
  if (z > front) {
    float t = std::min(1.0f, (z - front) / s.noseCorner);
    factor = s.endWidth + (1 - s.endWidth) * std::sqrt(std::max(0.0f, 1 - t * t));
  } else if (z < back) {
    float t = std::min(1.0f, (back - z) / s.tailCorner);
    factor = s.endWidth + (1 - s.endWidth) * std::sqrt(std::max(0.0f, 1 - t * t));
  }
  float flare = 0;
  if (withFlare)
    for (float axle : {s.frontAxle, s.rearAxle}) {
      // A raised cosine: the full flare at the axle, fading to nothing 0.3 beyond the arch radius.
      // Taking the larger of the two axles' values keeps overlapping flares from adding up.
      float reach = archRadius() + 0.3f;
      float d = std::fabs(z - axle);
      if (d < reach) flare = std::max(flare, s.flare * 0.5f * (1 + std::cos(kPi * d / reach)));
    }
  return half * factor + flare;
}

float BodySurface::top(float z) const { return shape.top.at(z); }

// The arch is a circle round the wheel centre, which sits wheelRadius above the ground. On the
// hatchback it peaks at 0.32 + 0.39 = 0.71. Off the wheels -10 lies below any body point, so
// lowerBody neither lifts nor cuts there.
float BodySurface::archTop(float z) const {
  float best = -10;
  float r = archRadius();
  for (float axle : {shape.frontAxle, shape.rearAxle}) {
    float d = std::fabs(z - axle);
    if (d < r) best = std::max(best, shape.wheelRadius + std::sqrt(r * r - d * d));
  }
  return best;
}

// Solves the superellipse |ux|^n + |uy|^n = 1 for x at a given height, on the +x side; a caller
// wanting the other side mirrors x and the normal. Flare is included, the arch cut is not. The
// normal is the curve's gradient within the section, so its z part is 0 even where the plan
// narrows. It may be null.
glm::vec3 BodySurface::sidePoint(float z, float y, glm::vec3* normal) const {
  float n = shape.sectionExponent;
  float w = halfWidth(z), h = halfHeight(z), yc = centreY(z);
  // Stopping short of 1 keeps ux above zero, so the point does not collapse onto the centre line.
  // The returned y is still the one asked for.
  float uy = std::clamp((y - yc) / h, -0.999f, 0.999f);
  float ux = std::pow(1 - std::pow(std::fabs(uy), n), 1 / n);
  if (normal)
    *normal = glm::normalize(glm::vec3(std::pow(ux, n - 1) / w, signedPow(uy, n - 1) / h, 0));
  return {ux * w, y, z};
}

// The same curve solved for height at a given x. It leaves out the fender bulge of lowerBody, so
// it matches the mesh only towards the middle, where that bulge is zero.
glm::vec3 BodySurface::topPoint(float z, float x, glm::vec3* normal) const {
  float n = shape.sectionExponent;
  float w = halfWidth(z), h = halfHeight(z), yc = centreY(z);
  float ux = std::clamp(x / w, -0.999f, 0.999f);
  float uy = std::pow(1 - std::pow(std::fabs(ux), n), 1 / n);
  if (normal)
    *normal = glm::normalize(glm::vec3(signedPow(ux, n - 1) / w, std::pow(uy, n - 1) / h, 0));
  return {x, yc + uy * h, z};
}

namespace {

void lowerBody(MeshBuilder& mesh, const CarShape& s, const BodySurface& body) {
  const int stations = int(std::ceil(s.length / 0.045f)) + 1;
  const int ring = 88;
  const float n = s.sectionExponent;
  const float inner = s.track - 0.16f;  // the wheel well's inner wall
  Grid g{stations, ring, true, {}};
  g.p.resize(std::size_t(stations * ring));
  for (int i = 0; i < stations; ++i) {
    float z = -0.5f * s.length + s.length * float(i) / float(stations - 1);
    float w = body.halfWidth(z), yc = body.centreY(z), h = body.halfHeight(z);
    float arch = body.archTop(z);
    // Fenders stand up over the wheels where the hood or deck would not clear the arch.
    float bulge = std::max(0.0f, (arch + 0.1f) - body.top(z));
    for (int j = 0; j < ring; ++j) {
      float theta = 2 * kPi * float(j) / float(ring);
      float ux = signedPow(std::cos(theta), 2 / n), uy = signedPow(std::sin(theta), 2 / n);
      glm::vec3 p(ux * w, yc + uy * h, z);
      if (uy > 0) p.y += bulge * smoothstep(0.45f, 0.85f, std::fabs(ux)) * smoothstep(0.0f, 0.6f, uy);
      float cut = smoothstep(inner - 0.06f, inner + 0.02f, std::fabs(p.x));
      if (p.y < arch) p.y += (arch - p.y) * cut;
      g.at(i, j) = p;
    }
  }
  float nose = 0.5f * s.length;
  auto classify = [&](const glm::vec3& c, const glm::vec3& nrm, int, int) -> int {
    float half = body.halfWidth(c.z, false);
    float ax = std::fabs(c.x) / half;
    if (nrm.y < -0.35f || c.y < s.sill + 0.055f) return kTrim;
    // The lamps are lenses of their own (lampLenses): picked out of the loft's quads, their
    // edges would step along the grid wherever the body curves round the corners.
    if (nrm.z > 0.35f && c.z > nose - 0.45f && c.y > s.grilleLow && c.y < s.grilleHigh && ax < s.grilleHalf) return kTrim;
    return kPaint;
  };
  emitGrid(mesh, g, false, classify);

  // The flat fascias at the nose and the tail: rings drawn in towards the middle, so lamp and
  // grille bands get their own outline instead of wedges from the centre.
  const int insets = 10;
  for (int end = 0; end < 2; ++end) {
    int i = end == 0 ? stations - 1 : 0;
    glm::vec3 centre(0);
    for (int j = 0; j < ring; ++j) centre += g.at(i, j);
    centre /= float(ring);
    glm::vec3 facing(0, 0, end == 0 ? 1.0f : -1.0f);
    std::vector<std::vector<std::uint32_t>> rings;
    for (int k = 0; k < insets; ++k) {
      float keep = 1.0f - float(k) / float(insets);
      std::vector<std::uint32_t> ids;
      for (int j = 0; j < ring; ++j) ids.push_back(mesh.vertex(centre + (g.at(i, j) - centre) * keep, facing));
      rings.push_back(ids);
    }
    std::uint32_t mid = mesh.vertex(centre, facing);
    for (int k = 0; k < insets; ++k)
      for (int j = 0; j < ring; ++j) {
        int jn = (j + 1) % ring;
        std::uint32_t a = rings[std::size_t(k)][std::size_t(j)], b = rings[std::size_t(k)][std::size_t(jn)];
        bool last = k + 1 == insets;
        std::uint32_t c = last ? mid : rings[std::size_t(k + 1)][std::size_t(jn)];
        std::uint32_t d = last ? mid : rings[std::size_t(k + 1)][std::size_t(j)];
        glm::vec3 at = 0.25f * (mesh.position(a) + mesh.position(b) + mesh.position(c) + mesh.position(d));
        int slot = classify(at, facing, 0, 0);
        // Seen from the front the ring runs anticlockwise: (a, b, c) faces +z at the nose.
        if (end == 0)
          mesh.quad(slot, a, b, c, d);
        else
          mesh.quad(slot, a, d, c, b);
      }
  }
}

// Where the lower body's surface is at height y and across-car x near one end (+1 the nose,
// -1 the tail): the station z whose section passes through (x, y), or the flat fascia's z when
// (x, y) lies inside the end section.
float endSurfaceZ(const CarShape& s, const BodySurface& body, float x, float y, float end) {
  const float n = s.sectionExponent;
  auto inside = [&](float z) {
    float u = std::fabs(x) / body.halfWidth(z), v = std::fabs(y - body.centreY(z)) / body.halfHeight(z);
    return std::pow(u, n) + std::pow(v, n) <= 1.0f;
  };
  float tip = end * 0.5f * s.length;
  float corner = end > 0 ? s.noseCorner : s.tailCorner;
  if (inside(tip)) return tip;
  float out = tip, in = tip - end * corner;  // `in` is inside the body for any lamp position
  for (int step = 0; step < 40; ++step) {
    float mid = 0.5f * (out + in);
    (inside(mid) ? in : out) = mid;
  }
  return 0.5f * (out + in);
}

// A lamp lens: a rounded rectangle (in the end's plan) laid on the body a few millimetres
// proud of it, so its outline is clean whatever the grid of the loft underneath.
void lampLens(MeshBuilder& mesh, const CarShape& s, const BodySurface& body, int slot, float end, float side,
              float low, float high, float inner, float outer) {
  const int cols = 24, rows = 10;
  const float proud = 0.006f;
  float reference = body.halfWidth(end * (0.5f * s.length - 0.5f * (end > 0 ? s.noseCorner : s.tailCorner)), false);
  float cx = side * 0.5f * (inner + outer) * reference, hx = 0.5f * (outer - inner) * reference;
  float cy = 0.5f * (low + high), hy = 0.5f * (high - low);
  auto surface = [&](float x, float y) { return glm::vec3(x, y, endSurfaceZ(s, body, x, y, end)); };
  Grid g{rows + 1, cols + 1, false, {}};
  g.p.resize(std::size_t((rows + 1) * (cols + 1)));
  for (int i = 0; i <= rows; ++i)
    for (int j = 0; j <= cols; ++j) {
      // The square of (u, v) drawn onto a superellipse: rounded corners, straight-ish sides.
      float u = 2.0f * float(j) / float(cols) - 1.0f, v = 2.0f * float(i) / float(rows) - 1.0f;
      float k = std::max(std::fabs(u), std::fabs(v));
      float len = std::sqrt(u * u + v * v);
      glm::vec2 d = len > 0 ? glm::vec2(u, v) / len : glm::vec2(0);
      float rho = len > 0 ? std::pow(std::pow(std::fabs(d.x), 4.0f) + std::pow(std::fabs(d.y), 4.0f), -0.25f) : 0;
      glm::vec2 q = d * rho * k;
      float x = cx + q.x * hx, y = cy + q.y * hy;
      glm::vec3 p = surface(x, y);
      glm::vec3 tangentX = surface(x + 0.005f, y) - surface(x - 0.005f, y);
      glm::vec3 tangentY = surface(x, y + 0.005f) - surface(x, y - 0.005f);
      glm::vec3 normal = glm::cross(tangentX, tangentY);
      if (glm::dot(normal, glm::vec3(0, 0, end)) < 0) normal = -normal;
      g.at(i, j) = p + glm::normalize(normal) * proud;
    }
  // Rows run up and columns across: (b - a) x (c - a) points along +z, out of the nose.
  emitGrid(mesh, g, end < 0, [slot](const glm::vec3&, const glm::vec3&, int, int) { return slot; });
}

void lampLenses(MeshBuilder& mesh, const CarShape& s, const BodySurface& body) {
  for (float side : {-1.0f, 1.0f}) {
    lampLens(mesh, s, body, kHeadlamp, 1.0f, side, s.headlampLow, s.headlampHigh, s.headlampInner, s.headlampOuter);
    lampLens(mesh, s, body, kTaillamp, -1.0f, side, s.taillampLow, s.taillampHigh, s.taillampInner, s.taillampOuter);
  }
}

void greenhouse(MeshBuilder& mesh, const CarShape& s, const BodySurface& body) {
  const int stations = int(std::ceil((s.glassFront - s.glassBack) / 0.045f)) + 1;
  const int around = 40;
  const float n = 3.0f;
  Profile roof;
  // Fractions of the cabin's rise, not heights. The four stations must ascend from tail to nose,
  // as Profile::at expects.
  roof.points = {{s.glassBack, 0}, {s.roofBack, 1}, {s.roofFront, 1}, {s.glassFront, 0}};
  Grid g{stations, around + 1, false, {}};
  g.p.resize(std::size_t(stations * (around + 1)));
  for (int i = 0; i < stations; ++i) {
    float z = s.glassBack + (s.glassFront - s.glassBack) * float(i) / float(stations - 1);
    // Starting 0.03 below the body's top sinks the cabin's foot into it, so no gap shows at the
    // join.
    float base = body.top(z) - 0.03f;
    float crown = 0.025f * std::sin(kPi * std::clamp((z - s.roofBack) / (s.roofFront - s.roofBack), 0.0f, 1.0f));
    float rise = roof.at(z);
    // The windshield and rear window run straight, not eased: ease only near the roof.
    float yr = base + (s.roofHeight + crown - base) * std::sqrt(std::max(0.0f, rise));
    float gb = body.halfWidth(z, false) * s.cabinWidth;
    float gt = gb * s.roofWidth;
    for (int j = 0; j <= around; ++j) {
      float alpha = kPi * (1 - float(j) / float(around));
      // The sine at alpha = pi can come out slightly negative in floats; without the max, pow
      // would return NaN.
      float ex = signedPow(std::cos(alpha), 2 / n), ey = std::pow(std::max(0.0f, std::sin(alpha)), 2 / n);
      // The width shrinks from gb at the base to gt at the top as ey goes from 0 to 1.
      g.at(i, j) = {ex * (gb + (gt - gb) * ey), base + ey * (yr - base), z};
    }
  }
  float mid = 0.5f * (s.roofFront + s.roofBack);
  auto classify = [&](const glm::vec3& c, const glm::vec3&, int, int j) -> int {
    float v = float(j) / float(around);             // 0 left base, 1 right base
    float ey = std::sin(kPi * v);                   // 0 at the base, 1 on top
    float side = std::fabs(v - 0.5f) * 2;           // 0 on top, 1 at the bases
    // The order of these tests matters: seals win over roof and pillars, and what no test claims
    // is glass.
    if (ey < 0.12f) return kTrim;                   // window seals
    bool onRoof = c.z < s.roofFront - 0.04f && c.z > s.roofBack + 0.04f;
    if (onRoof && side < 0.62f) return kPaint;      // the roof panel
    if (!onRoof && side > 0.55f && side < 0.8f) return kPaint;   // A and C pillars
    if (onRoof && std::fabs(c.z - mid) < 0.05f) return kTrim;   // B pillar
    return kGlass;
  };
  emitGrid(mesh, g, true, classify);
}

}  // namespace

MeshBuilder buildBody(const CarShape& shape) {
  MeshBuilder mesh({"Paint", "Glass", "Trim", "Headlamp", "Taillamp"});
  BodySurface body{shape};
  lowerBody(mesh, shape, body);
  lampLenses(mesh, shape, body);
  greenhouse(mesh, shape, body);
  // Mirrors at the foot of the windshield.
  for (float side : {-1.0f, 1.0f}) {
    float z = shape.glassFront - 0.12f;
    float x = side * (body.halfWidth(z, false) * shape.cabinWidth + 0.07f);
    mesh.blob(kPaint, {x, body.top(z) + 0.1f, z}, {0.08f, 0.05f, 0.1f}, 3.0f);
  }
  if (shape.hoodScoop) {
    float z = shape.frontAxle - 0.15f;
    mesh.blob(kPaint, {0, body.top(z) + 0.01f, z}, {0.28f, 0.07f, 0.38f}, 4.0f);
    mesh.blob(kTrim, {0, body.top(z) + 0.045f, z + 0.3f}, {0.22f, 0.035f, 0.04f}, 4.0f);
  }
  if (shape.roofScoop) {
    float z = 0.5f * (shape.roofFront + shape.roofBack) - 0.15f;
    mesh.blob(kTrim, {0, shape.roofHeight + 0.03f, z}, {0.22f, 0.05f, 0.2f}, 4.0f);
  }
  return mesh;
}

}  // namespace carparts
