#pragma once
// Triangle geometry on the CPU: vertices, indices and the sub-meshes that material slots
// colour one each. The renderer uploads a mesh to the GPU on first use (and again when its
// version changes), so meshes can be built and tested without a GL context.
#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Assets;

struct Vertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  glm::vec2 uv{0.0f};
};

struct SubMesh {
  std::string name;  // the OBJ material name, for authors matching slots to parts
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
};

class Mesh {
 public:
  Mesh();
  // A copy is a different mesh to the GPU cache, so it gets its own id.
  Mesh(const Mesh& other);
  Mesh& operator=(const Mesh& other);
  Mesh(Mesh&&) noexcept = default;
  Mesh& operator=(Mesh&&) noexcept = default;
  std::string name;
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<SubMesh> subMeshes;

  std::uint64_t id() const { return id_; }
  std::uint64_t version() const { return version_; }
  void markChanged() { ++version_; }

  // Axis-aligned bounds in mesh space, recomputed by finish().
  glm::vec3 boundsMin{0.0f}, boundsMax{0.0f};
  // Recomputes the bounds and gives a mesh without sub-meshes one covering every index.
  void finish();
  std::size_t triangleCount() const { return indices.size() / 3; }

  // Built-in shapes, one unit across, centred on the origin (the plane lies in XZ facing +Y,
  // the quad in XY facing -Z, the cylinder's axis is Y). Scale the object to size them.
  static std::shared_ptr<Mesh> box();
  static std::shared_ptr<Mesh> cylinder(int segments = 24);
  static std::shared_ptr<Mesh> sphere(int segments = 24, int rings = 16);
  static std::shared_ptr<Mesh> plane();
  static std::shared_ptr<Mesh> quad();
  // "Box" (or "Cube"), "Cylinder", "Sphere", "Plane", "Quad"; null for any other name. One
  // shared mesh per shape, so that every renderer showing it joins the same draw batch (the
  // factories above make a new, separately batched mesh on each call).
  static std::shared_ptr<Mesh> primitive(const std::string& name);

  // A primitive name, or an OBJ file under the assets root ("meshes/car.obj").
  static std::shared_ptr<Mesh> loadAsset(Assets& assets, const std::string& name);

 private:
  std::uint64_t id_;
  std::uint64_t version_ = 1;
};

}  // namespace eng
