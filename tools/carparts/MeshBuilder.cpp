#include "MeshBuilder.h"

#include <cmath>
#include <cstdio>

namespace carparts {

float signedPow(float v, float p) { return std::copysign(std::pow(std::fabs(v), p), v); }

MeshBuilder::MeshBuilder(std::vector<std::string> groups) : groups_(std::move(groups)), triangles_(groups_.size()) {}

std::uint32_t MeshBuilder::vertex(const glm::vec3& position, const glm::vec3& normal, const glm::vec2& uv) {
  float length = glm::length(normal);
  vertices_.push_back({position, length > 1e-12f ? normal / length : glm::vec3(0, 1, 0), uv});
  return static_cast<std::uint32_t>(vertices_.size() - 1);
}

void MeshBuilder::triangle(int group, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  // Degenerate triangles (at the closed ends of lofts) draw nothing; leave them out.
  glm::vec3 n = glm::cross(position(b) - position(a), position(c) - position(a));
  if (glm::dot(n, n) < 1e-14f) return;
  auto& list = triangles_[static_cast<std::size_t>(group)];
  list.insert(list.end(), {a, b, c});
}

void MeshBuilder::quad(int group, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  triangle(group, a, b, c);
  triangle(group, a, c, d);
}

std::size_t MeshBuilder::triangleCount() const {
  std::size_t n = 0;
  for (auto& list : triangles_) n += list.size() / 3;
  return n;
}

std::vector<std::string> MeshBuilder::emptyGroups() const {
  std::vector<std::string> empty;
  for (std::size_t g = 0; g < groups_.size(); ++g)
    if (triangles_[g].empty()) empty.push_back(groups_[g]);
  return empty;
}

void MeshBuilder::blob(int group, const glm::vec3& centre, const glm::vec3& half, float exponent, int rings,
                       int segments) {
  const float pi = 3.14159265358979f;
  const float e = 2.0f / exponent;
  std::uint32_t first = static_cast<std::uint32_t>(vertices_.size());
  for (int i = 0; i <= rings; ++i) {
    float phi = -pi / 2 + pi * float(i) / float(rings);  // from the bottom pole to the top
    for (int j = 0; j <= segments; ++j) {
      float theta = 2 * pi * float(j) / float(segments);
      float cp = std::cos(phi), sp = std::sin(phi);
      glm::vec3 unit(signedPow(cp, e) * signedPow(std::cos(theta), e), signedPow(sp, e),
                     signedPow(cp, e) * signedPow(std::sin(theta), e));
      glm::vec3 p = centre + unit * half;
      // The superellipsoid's normal: the gradient of its implicit form.
      glm::vec3 q = unit;
      glm::vec3 n(signedPow(q.x, exponent - 1) / half.x, signedPow(q.y, exponent - 1) / half.y,
                  signedPow(q.z, exponent - 1) / half.z);
      vertex(p, n, {float(j) / float(segments), float(i) / float(rings)});
    }
  }
  std::uint32_t stride = static_cast<std::uint32_t>(segments + 1);
  for (int i = 0; i < rings; ++i)
    for (int j = 0; j < segments; ++j) {
      std::uint32_t a = first + std::uint32_t(i) * stride + std::uint32_t(j);
      // Going up the rings and round towards +z from +x: a then a+1, a+stride+1, a+stride.
      quad(group, a, a + stride, a + stride + 1, a + 1);
    }
}

namespace {
// Fixed-point text, so the bytes never depend on the C library's shortest-float choice.
void appendNumber(std::string& out, float v) {
  char buffer[32];
  float rounded = std::round(v * 10000.0f) / 10000.0f;
  if (rounded == 0.0f) rounded = 0.0f;  // no "-0.0000"
  std::snprintf(buffer, sizeof buffer, "%.4f", static_cast<double>(rounded));
  out += buffer;
}
}  // namespace

std::string MeshBuilder::objText(const std::string& comment) const {
  std::string out = "# " + comment + "\n# Made by tools/carparts; do not edit, run the build.\n";
  for (auto& v : vertices_) {
    out += "v ";
    appendNumber(out, v.position.x);
    out += ' ';
    appendNumber(out, v.position.y);
    out += ' ';
    appendNumber(out, v.position.z);
    out += "\nvn ";
    appendNumber(out, v.normal.x);
    out += ' ';
    appendNumber(out, v.normal.y);
    out += ' ';
    appendNumber(out, v.normal.z);
    out += "\nvt ";
    appendNumber(out, v.uv.x);
    out += ' ';
    appendNumber(out, v.uv.y);
    out += '\n';
  }
  for (std::size_t g = 0; g < groups_.size(); ++g) {
    out += "usemtl " + groups_[g] + "\n";
    const auto& list = triangles_[g];
    for (std::size_t i = 0; i + 2 < list.size(); i += 3) {
      out += 'f';
      for (int k = 0; k < 3; ++k) {
        std::string index = std::to_string(list[i + std::size_t(k)] + 1);
        out += ' ' + index + '/' + index + '/' + index;
      }
      out += '\n';
    }
  }
  return out;
}

}  // namespace carparts

namespace carparts {

void facet(MeshBuilder& mesh, int group, const std::vector<glm::vec3>& corners, const glm::vec3& outward) {
  if (corners.size() < 3) return;
  glm::vec3 n(0);
  for (std::size_t k = 1; k + 1 < corners.size(); ++k)
    n += glm::cross(corners[k] - corners[0], corners[k + 1] - corners[0]);
  bool flip = glm::dot(n, outward) < 0;
  glm::vec3 normal = glm::normalize(flip ? -n : n);
  std::vector<std::uint32_t> ids;
  for (auto& c : corners) ids.push_back(mesh.vertex(c, normal));
  for (std::size_t k = 1; k + 1 < ids.size(); ++k)
    if (flip)
      mesh.triangle(group, ids[0], ids[k + 1], ids[k]);
    else
      mesh.triangle(group, ids[0], ids[k], ids[k + 1]);
}

void prism(MeshBuilder& mesh, int group, const std::vector<glm::vec2>& outline, float x0, float x1) {
  glm::vec2 centre(0);
  for (auto& p : outline) centre += p;
  centre /= float(outline.size());
  std::vector<glm::vec3> left, right;
  for (std::size_t k = 0; k < outline.size(); ++k) {
    const glm::vec2& a = outline[k];
    const glm::vec2& b = outline[(k + 1) % outline.size()];
    glm::vec2 mid = 0.5f * (a + b) - centre;
    facet(mesh, group, {{x0, a.y, a.x}, {x0, b.y, b.x}, {x1, b.y, b.x}, {x1, a.y, a.x}}, {0, mid.y, mid.x});
    left.push_back({x0, a.y, a.x});
    right.push_back({x1, a.y, a.x});
  }
  facet(mesh, group, left, {x0 < x1 ? -1.0f : 1.0f, 0, 0});
  facet(mesh, group, right, {x0 < x1 ? 1.0f : -1.0f, 0, 0});
}

}  // namespace carparts
