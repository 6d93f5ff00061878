#pragma once
// Triangles sorted into named groups (one OBJ `usemtl` sub-mesh each, in the order the groups
// were declared), with positions, normals and texture coordinates, written as OBJ text with a
// fixed number format so the same mesh gives the same bytes on every run and machine.
#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace carparts {

class MeshBuilder {
 public:
  // Declares the groups in sub-mesh order; a group's index is its material slot.
  explicit MeshBuilder(std::vector<std::string> groups);

  std::uint32_t vertex(const glm::vec3& position, const glm::vec3& normal, const glm::vec2& uv = {0, 0});
  // Counter-clockwise seen from outside: (b − a) × (c − a) points out of the surface.
  void triangle(int group, std::uint32_t a, std::uint32_t b, std::uint32_t c);
  void quad(int group, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d);

  // A closed box-like blob of the given half sizes, its corners rounded by the superellipse
  // exponent (2 an ellipsoid, higher flatter), centred at `centre`.
  void blob(int group, const glm::vec3& centre, const glm::vec3& halfSize, float exponent, int rings = 8,
            int segments = 16);

  const glm::vec3& position(std::uint32_t v) const { return vertices_[v].position; }
  std::size_t vertexCount() const { return vertices_.size(); }
  std::size_t triangleCount() const;
  // Groups without a triangle: a sub-mesh the OBJ reader would drop, shifting later slots.
  std::vector<std::string> emptyGroups() const;
  std::string objText(const std::string& comment) const;

 private:
  struct Vertex {
    glm::vec3 position, normal;
    glm::vec2 uv;
  };
  std::vector<std::string> groups_;
  std::vector<Vertex> vertices_;
  std::vector<std::vector<std::uint32_t>> triangles_;  // per group, three indices a triangle
};

// Signed power: the sign of v times |v|^p.
float signedPow(float v, float p);

}  // namespace carparts

namespace carparts {

// A flat polygon (fanned from its first corner) with a flat normal, wound to face `outward`.
void facet(MeshBuilder& mesh, int group, const std::vector<glm::vec3>& corners, const glm::vec3& outward);
// A prism: the closed outline (points in the z–y plane) swept across x from x0 to x1, with
// flat walls and caps.
void prism(MeshBuilder& mesh, int group, const std::vector<glm::vec2>& outlineZY, float x0, float x1);

}  // namespace carparts
