#include "Spoilers.h"

#include "CarBody.h"

#include <cmath>

namespace carparts {
namespace {

// A cambered blade seen from the side: chord along z, leading edge at the front, the trailing
// edge raised by `angle` degrees so the wing presses the car down.
std::vector<glm::vec2> blade(float chord, float thickness, float angleDegrees, glm::vec2 centre) {
  std::vector<glm::vec2> outline;
  const int steps = 10;
  auto surface = [&](float t, float sign) {
    float z = chord * (0.5f - t);                                   // t 0 at the leading edge
    float half = thickness * 2.5f * std::sqrt(t) * (1 - t) + 0.004f; // rounded nose, thin tail
    float camber = thickness * 0.8f * std::sin(3.14159265f * t);
    return glm::vec2(z, camber + sign * half);
  };
  for (int k = 0; k <= steps; ++k) outline.push_back(surface(float(k) / steps, 1));
  for (int k = steps - 1; k >= 1; --k) outline.push_back(surface(float(k) / steps, -1));
  float a = angleDegrees * 3.14159265f / 180.0f;
  for (auto& p : outline) {
    glm::vec2 r(p.x * std::cos(a) - p.y * std::sin(a), p.x * std::sin(a) + p.y * std::cos(a));
    p = r + centre;
  }
  return outline;
}

struct Wing {
  float z, height;  // centre of the blade above the mounting surface
  float span, chord, thickness = 0.035f, angle = 10;
  float postSpread = 0.62f;  // posts' x as a fraction of half the span
  bool endPlates = true;
};

SpoilerMesh wing(const std::string& name, const CarShape& shape, const Wing& w, float mountY) {
  SpoilerMesh out{name, MeshBuilder({"Blade", "Mounts"})};
  glm::vec2 centre(w.z, mountY + w.height);
  auto outline = blade(w.chord, w.thickness, w.angle, centre);
  prism(out.mesh, 0, outline, -0.5f * w.span, 0.5f * w.span);
  if (w.endPlates)
    for (float side : {-1.0f, 1.0f}) {
      float x = side * 0.5f * w.span;
      std::vector<glm::vec2> plate = {{w.z - 0.62f * w.chord, centre.y - 0.09f},
                                      {w.z + 0.45f * w.chord, centre.y - 0.06f},
                                      {w.z + 0.4f * w.chord, centre.y + 0.05f},
                                      {w.z - 0.6f * w.chord, centre.y + 0.11f}};
      prism(out.mesh, 0, plate, x - side * 0.012f, x + side * 0.012f);
    }
  // Swan-neck posts from the deck up to the blade's underside.
  for (float side : {-1.0f, 1.0f}) {
    float x = side * 0.5f * w.span * w.postSpread;
    std::vector<glm::vec2> post = {{w.z - 0.08f, mountY - 0.02f},
                                   {w.z + 0.06f, mountY - 0.02f},
                                   {w.z + 0.02f, centre.y},
                                   {w.z - 0.06f, centre.y}};
    prism(out.mesh, 1, post, x - 0.018f, x + 0.018f);
  }
  (void)shape;
  return out;
}

// A lip rising from the rear deck, following its top: a single part.
SpoilerMesh ducktail(const std::string& name, const CarShape& shape, float length, float rise, float spanFraction) {
  SpoilerMesh out{name, MeshBuilder({"Lip"})};
  BodySurface body{shape};
  float zBack = -0.5f * shape.length + 0.04f;
  float y = body.top(zBack + 0.5f * length);
  std::vector<glm::vec2> outline = {{zBack + length, y - 0.02f}, {zBack + length, y + 0.01f},
                                    {zBack + 0.05f, y + rise}, {zBack - 0.02f, y + rise - 0.015f},
                                    {zBack, y - 0.02f}};
  float half = body.halfWidth(zBack + 0.5f * length, false) * spanFraction;
  prism(out.mesh, 0, outline, -half, half);
  return out;
}

// A blade carrying the roof line on past the top of the rear window.
SpoilerMesh roofSpoiler(const std::string& name, const CarShape& shape, float length, float droop) {
  SpoilerMesh out{name, MeshBuilder({"Blade"})};
  BodySurface body{shape};
  float z0 = shape.roofBack + 0.02f;
  float y0 = shape.roofHeight + 0.015f;
  std::vector<glm::vec2> outline = {{z0 + 0.05f, y0 - 0.025f}, {z0 + 0.06f, y0 + 0.01f},
                                    {z0 - length, y0 - droop + 0.02f}, {z0 - length - 0.02f, y0 - droop},
                                    {z0 - length * 0.6f, y0 - droop * 0.7f - 0.035f}};
  float half = body.halfWidth(z0, false) * shape.cabinWidth * shape.roofWidth * 1.05f;
  prism(out.mesh, 0, outline, -half, half);
  // Small side fins down the rear window's edges.
  for (float side : {-1.0f, 1.0f}) {
    float x = side * half;
    prism(out.mesh, 0, {{z0, y0 - 0.02f}, {z0 - length, y0 - droop}, {z0 - length * 0.7f, y0 - droop - 0.08f}},
          x - side * 0.02f, x);
  }
  return out;
}

}  // namespace

std::vector<SpoilerMesh> buildSpoilers(const CarShape& s) {
  BodySurface body{s};
  std::vector<SpoilerMesh> parts;
  float tail = -0.5f * s.length;
  if (s.name == "Hatchback") {
    parts.push_back(roofSpoiler("RoofSpoiler", s, 0.3f, 0.06f));
    Wing w{s.roofBack - 0.05f, 0.12f, s.width * 0.7f, 0.26f};
    w.endPlates = false;
    w.postSpread = 0.5f;
    parts.push_back(wing("RoofWing", s, w, s.roofHeight));
  } else if (s.name == "Coupe") {
    Wing w{tail + 0.3f, 0.3f, s.width * 0.92f, 0.32f};
    parts.push_back(wing("GTWing", s, w, body.top(tail + 0.3f)));
    parts.push_back(ducktail("Ducktail", s, 0.34f, 0.09f, 0.9f));
  } else if (s.name == "Muscle") {
    parts.push_back(ducktail("Ducktail", s, 0.42f, 0.13f, 0.94f));
    Wing w{tail + 0.28f, 0.16f, s.width * 0.86f, 0.24f};
    w.endPlates = false;
    w.angle = 4;
    w.postSpread = 0.8f;
    parts.push_back(wing("BlackWing", s, w, body.top(tail + 0.28f)));
  } else {
    Wing w{s.roofBack - 0.12f, 0.1f, s.width * 0.84f, 0.34f};
    w.angle = 14;
    parts.push_back(wing("RallyWing", s, w, s.roofHeight - 0.02f));
    parts.push_back(roofSpoiler("RoofSpoiler", s, 0.34f, 0.1f));
  }
  return parts;
}

}  // namespace carparts
