#pragma once
// Triangle geometry on the CPU: vertices, indices and the sub-meshes that material slots
// colour one each. The renderer uploads a mesh to the GPU on first use (and again when its
// version changes), so meshes can be built and tested without a GL context.
//
// A mesh file loaded where parsing is deferred (Assets::defersParsing: a headless run) is
// found at load but read and parsed on the first look at its geometry or bounds: the car
// bodies a run without a renderer never draws cost it nothing. A fault found then throws the
// file's ContentError, on that look and on every later one.
#include <glm/glm.hpp>

#include <atomic>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>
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

  const std::vector<Vertex>& vertices() const { return parsed().vertices_; }
  std::vector<Vertex>& vertices() { return parsed().vertices_; }
  const std::vector<std::uint32_t>& indices() const { return parsed().indices_; }
  std::vector<std::uint32_t>& indices() { return parsed().indices_; }
  const std::vector<SubMesh>& subMeshes() const { return parsed().subMeshes_; }
  std::vector<SubMesh>& subMeshes() { return parsed().subMeshes_; }

  std::uint64_t id() const { return id_; }
  std::uint64_t version() const { return version_; }
  void markChanged() { ++version_; }

  // Axis-aligned bounds in mesh space, recomputed by finish().
  glm::vec3 boundsMin() const { return parsed().boundsMin_; }
  glm::vec3 boundsMax() const { return parsed().boundsMax_; }
  // Recomputes the bounds and gives a mesh without sub-meshes one covering every index.
  void finish();
  std::size_t triangleCount() const { return indices().size() / 3; }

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
  static constexpr bool kLoadsOffMainThread = true;  // a background load's worker may load it

 private:
  // A file waiting to be read and parsed. Background scene loads and the main thread may both
  // be first to look, hence the lock; `done` spares every later look the lock.
  struct Unparsed {
    std::string file;
    std::filesystem::path path;
    std::mutex mutex;
    std::atomic<bool> done{false};
    std::exception_ptr failure;
  };

  Mesh& parsed() {
    if (unparsed_ && !unparsed_->done.load(std::memory_order_acquire)) parseNow();
    return *this;
  }
  const Mesh& parsed() const { return const_cast<Mesh*>(this)->parsed(); }
  void parseNow();

  std::vector<Vertex> vertices_;
  std::vector<std::uint32_t> indices_;
  std::vector<SubMesh> subMeshes_;
  glm::vec3 boundsMin_{0.0f}, boundsMax_{0.0f};
  std::unique_ptr<Unparsed> unparsed_;  // null for a mesh built in code or parsed at load
  std::uint64_t id_;
  std::uint64_t version_ = 1;
};

}  // namespace eng
