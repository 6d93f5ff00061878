/*
 * Turns one wheel template's JSON into a small RGBA picture. The tree of objects is flattened into
 * a single list of triangles, already in the wheel's own space and each carrying its colour and
 * shine. That list is gone over twice: once to measure how far it reaches in the view, which sets
 * the scale, and once to rasterise it at that scale, so measuring has to come first. A depth test
 * picks the nearest surface at each sample, and the samples are then merged into pixels whose
 * alpha is their coverage.
 */
#include "WheelPictures.h"

#include <nlohmann/json.hpp>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <vector>

namespace carparts {

namespace {

// The corners' winding carries no meaning: shade turns the normal to the viewer and draw divides
// by the signed area, so a mirrored part still draws.
struct Triangle {
  std::array<glm::vec3, 3> corners;
  glm::vec3 colour;
  float shine;  // 0 matte .. 1 polished metal
};

// As the game turns an object: yaw about Y, then pitch about X, then roll about Z.
glm::quat eulerDegrees(glm::vec3 degrees) {
  // The rightmost factor acts on a point first. With 90 degrees of both roll and yaw, +X rolls to
  // +Y and the yaw leaves it there; the opposite order would end at -Z.
  glm::vec3 r = glm::radians(degrees);
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

// Serves transforms and colours alike. An absent, non-array or too short entry gives the fallback,
// and a fourth element, such as a colour's alpha, is ignored.
glm::vec3 vec3Of(const nlohmann::json& j, const char* key, glm::vec3 fallback) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_array() || it->size() < 3) return fallback;
  return {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
}

void addBox(const glm::mat4& m, glm::vec3 colour, float shine, std::vector<Triangle>& out) {
  auto at = [&](float x, float y, float z) { return glm::vec3(m * glm::vec4(x, y, z, 1)); };
  const float h = 0.5f;
  const std::array<std::array<glm::vec3, 4>, 6> faces{{
      {at(h, -h, -h), at(h, h, -h), at(h, h, h), at(h, -h, h)},
      {at(-h, -h, -h), at(-h, -h, h), at(-h, h, h), at(-h, h, -h)},
      {at(-h, h, -h), at(-h, h, h), at(h, h, h), at(h, h, -h)},
      {at(-h, -h, -h), at(h, -h, -h), at(h, -h, h), at(-h, -h, h)},
      {at(-h, -h, h), at(h, -h, h), at(h, h, h), at(-h, h, h)},
      {at(-h, -h, -h), at(-h, h, -h), at(h, h, -h), at(h, -h, -h)},
  }};
  // Each face lists its corners in order around its rim, so cutting along the diagonal from 0 to 2
  // covers it; corners listed crosswise would leave a gap.
  for (const auto& f : faces) {
    out.push_back({{f[0], f[1], f[2]}, colour, shine});
    out.push_back({{f[0], f[2], f[3]}, colour, shine});
  }
}

// The axis is Y, with radius 0.5 and height 1 before the transform. Each segment adds two side
// triangles and one for each cap, 192 in all.
void addCylinder(const glm::mat4& m, glm::vec3 colour, float shine, std::vector<Triangle>& out) {
  constexpr int kSegments = 48;
  auto at = [&](float x, float y, float z) { return glm::vec3(m * glm::vec4(x, y, z, 1)); };
  for (int i = 0; i < kSegments; ++i) {
    // One segment's end angle is worked out just as the next one's start, so neighbours share
    // their corners and no crack opens between them.
    float a0 = float(i) / kSegments * 6.2831853f, a1 = float(i + 1) / kSegments * 6.2831853f;
    glm::vec2 p0(std::cos(a0) * 0.5f, std::sin(a0) * 0.5f), p1(std::cos(a1) * 0.5f, std::sin(a1) * 0.5f);
    glm::vec3 b0 = at(p0.x, -0.5f, p0.y), b1 = at(p1.x, -0.5f, p1.y), t0 = at(p0.x, 0.5f, p0.y), t1 = at(p1.x, 0.5f, p1.y);
    out.push_back({{b0, t0, t1}, colour, shine});
    out.push_back({{b0, t1, b1}, colour, shine});
    out.push_back({{at(0, 0.5f, 0), t1, t0}, colour, shine});
    out.push_back({{at(0, -0.5f, 0), b0, b1}, colour, shine});
  }
}

// Walks the template's objects, composing their transforms, and collects the triangles of the
// box and cylinder meshes it draws with their first material's colour.
void collect(const nlohmann::json& object, const glm::mat4& parent, std::vector<Triangle>& out) {
  // Scale acts first, then rotation, then translation. With scale 3 and position 2, a point at 0.5
  // goes to 1.5 and then 3.5; translating first would give 7.5.
  glm::mat4 local = glm::translate(glm::mat4(1), vec3Of(object, "position", glm::vec3(0))) *
                    glm::mat4_cast(eulerDegrees(vec3Of(object, "rotation", glm::vec3(0)))) *
                    glm::scale(glm::mat4(1), vec3Of(object, "scale", glm::vec3(1)));
  glm::mat4 world = parent * local;
  if (auto components = object.find("components"); components != object.end() && components->is_array()) {
    for (const auto& c : *components) {
      if (c.value("type", "") != "MeshRenderer") continue;
      std::string mesh = c.value("mesh", "");
      // Light grey and matte stand in when the renderer has no materials; a first material without
      // a colour keeps the grey too.
      glm::vec3 colour(0.8f);
      float shine = 0;
      if (auto materials = c.find("materials"); materials != c.end() && materials->is_array() && !materials->empty()) {
        const auto& first = (*materials)[0];
        colour = vec3Of(first, "color", colour);
        // The mean of the two: metallic 0.9 and smoothness 0.7 give 0.8.
        shine = std::clamp(first.value("metallic", 0.0f) * 0.5f + first.value("smoothness", 0.0f) * 0.5f, 0.0f, 1.0f);
      }
      if (mesh == "Box") addBox(world, colour, shine, out);
      else if (mesh == "Cylinder") addCylinder(world, colour, shine, out);
    }
  }
  if (auto children = object.find("children"); children != object.end() && children->is_array())
    for (const auto& child : *children) collect(child, world, out);
}

// Rows run from the top, one after another. Infinite depth lets the first surface at a sample win,
// and a sample never drawn keeps alpha 0.
struct Canvas {
  int size;
  std::vector<glm::vec4> colour;
  std::vector<float> depth;
  explicit Canvas(int s)
      : size(s), colour(std::size_t(s) * std::size_t(s), glm::vec4(0)),
        depth(std::size_t(s) * std::size_t(s), std::numeric_limits<float>::infinity()) {}
};

// Twice the signed area of a, b, p, so its sign tells the side of the line p lies on: (0,0),
// (4,0), (1,2) gives 8.
float edge(glm::vec2 a, glm::vec2 b, glm::vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

// Flat shading: a soft fill everywhere, the key light from above in front, and a highlight on
// polished parts so chrome and gold read as metal.
glm::vec3 shade(const Triangle& t, glm::vec3 normal, glm::vec3 towardsViewer) {
  const glm::vec3 key = glm::normalize(glm::vec3(-0.4f, 0.8f, 0.6f));
  if (glm::dot(normal, towardsViewer) < 0) normal = -normal;  // every shape is closed: we see its outside
  float diffuse = std::max(glm::dot(normal, key), 0.0f);
  glm::vec3 halfway = glm::normalize(key + towardsViewer);
  float highlight = std::pow(std::max(glm::dot(normal, halfway), 0.0f), 24.0f) * t.shine;
  // Fill and diffuse add up to 1 for a face square to the key light, and a face turned from it
  // keeps 0.38 of its colour.
  return glm::clamp(t.colour * (0.38f + 0.62f * diffuse) + glm::vec3(highlight * 0.6f), 0.0f, 1.0f);
}

void draw(const Triangle& t, const glm::mat4& view, float scale, Canvas& canvas) {
  std::array<glm::vec3, 3> p;
  for (int i = 0; i < 3; ++i) {
    glm::vec3 v = glm::vec3(view * glm::vec4(t.corners[std::size_t(i)], 1));
    // No division by depth, so the projection is parallel. Y is flipped because row 0 is the top,
    // and z negated because the view looks down -Z, making larger values farther.
    p[std::size_t(i)] = {(v.x * scale + 0.5f) * float(canvas.size), (0.5f - v.y * scale) * float(canvas.size), -v.z};
  }
  glm::vec3 worldNormal = glm::cross(t.corners[1] - t.corners[0], t.corners[2] - t.corners[0]);
  // A part scaled flat has triangles without area, whose normal could not be normalised.
  if (glm::dot(worldNormal, worldNormal) < 1e-14f) return;
  glm::vec3 towardsViewer = glm::normalize(glm::vec3(glm::inverse(view) * glm::vec4(0, 0, 1, 0)));
  glm::vec3 lit = shade(t, glm::normalize(worldNormal), towardsViewer);
  glm::vec2 a(p[0]), b(p[1]), c(p[2]);
  float area = edge(a, b, c);
  // Seen edge-on, the triangle covers nothing, and the area is the divisor below.
  if (std::abs(area) < 1e-6f) return;
  int x0 = std::max(0, int(std::floor(std::min({a.x, b.x, c.x})))), x1 = std::min(canvas.size - 1, int(std::ceil(std::max({a.x, b.x, c.x}))));
  int y0 = std::max(0, int(std::floor(std::min({a.y, b.y, c.y})))), y1 = std::min(canvas.size - 1, int(std::ceil(std::max({a.y, b.y, c.y}))));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      glm::vec2 q(float(x) + 0.5f, float(y) + 0.5f);
      // Dividing by the signed area makes all three weights positive inside for either winding.
      // Zero counts as inside, so samples on a shared edge are not missed.
      float w0 = edge(b, c, q) / area, w1 = edge(c, a, q) / area, w2 = edge(a, b, q) / area;
      if (w0 < 0 || w1 < 0 || w2 < 0) continue;
      float z = w0 * p[0].z + w1 * p[1].z + w2 * p[2].z;
      std::size_t at = std::size_t(y) * std::size_t(canvas.size) + std::size_t(x);
      // On equal depth the triangle collected first stays.
      if (z >= canvas.depth[at]) continue;
      canvas.depth[at] = z;
      canvas.colour[at] = glm::vec4(lit, 1);
    }
}

}  // namespace

std::optional<Picture> wheelPicture(const std::filesystem::path& path, const std::string& name, int size) {
  std::ifstream in(path, std::ios::binary);
  // With exceptions off, a missing or malformed file comes back as a discarded value and ends in
  // the branch below.
  nlohmann::json wheel = nlohmann::json::parse(in, nullptr, false);
  if (!in || wheel.is_discarded() || !wheel.contains("object")) {
    std::fprintf(stderr, "drift_carparts: %s: not a readable template with an \"object\"\n", path.string().c_str());
    return std::nullopt;
  }
  std::vector<Triangle> triangles;
  collect(wheel["object"], glm::mat4(1), triangles);
  if (triangles.empty()) {
    std::fprintf(stderr, "drift_carparts: %s: no box or cylinder to draw\n", path.string().c_str());
    return std::nullopt;
  }
  // Looking at the wheel's outer face along its axle (+X out), turned 32 degrees so the tread
  // shows, from a little above.
  const glm::vec3 eye = glm::vec3(std::cos(glm::radians(32.0f)), 0.22f, std::sin(glm::radians(32.0f))) * 4.0f;
  // Only the eye's direction shapes the picture: under a parallel projection its distance changes
  // neither the size nor which surface is nearer.
  const glm::mat4 view = glm::lookAt(eye, glm::vec3(0), glm::vec3(0, 1, 0));
  // Measured from the template's origin, not the middle of its parts, so the origin stays at the
  // picture's centre. One reach for both axes keeps circles round.
  float reach = 0;
  for (const Triangle& t : triangles)
    for (const glm::vec3& corner : t.corners) {
      glm::vec3 v = glm::vec3(view * glm::vec4(corner, 1));
      reach = std::max({reach, std::abs(v.x), std::abs(v.y)});
    }
  const float scale = 0.46f / std::max(reach, 1e-4f);  // the wheel fills 92 % of the picture
  Canvas big(size * 2);
  for (const Triangle& t : triangles) draw(t, view, scale, big);
  Picture picture{name, size, size, std::vector<std::uint8_t>(std::size_t(size) * std::size_t(size) * 4)};
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      glm::vec4 sum(0);
      for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) sum += big.colour[std::size_t(2 * y + dy) * std::size_t(big.size) + std::size_t(2 * x + dx)];
      // Colours weighted by coverage, so an edge pixel fades out rather than darkening.
      glm::vec3 rgb = sum.a > 0 ? glm::vec3(sum) / sum.a : glm::vec3(0);
      std::uint8_t* out = &picture.rgba[(std::size_t(y) * std::size_t(size) + std::size_t(x)) * 4];
      for (int i = 0; i < 3; ++i) out[i] = std::uint8_t(std::lround(std::clamp(rgb[i], 0.0f, 1.0f) * 255.0f));
      out[3] = std::uint8_t(std::lround(sum.a / 4.0f * 255.0f));
    }
  return picture;
}

}  // namespace carparts
