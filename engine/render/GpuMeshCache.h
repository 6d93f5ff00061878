#pragma once
// The GPU copies of meshes, owned by the renderer so that they are freed while its GL context
// still exists (meshes themselves live in the asset cache, which may outlive it). Entries of
// meshes nobody holds any more are dropped by prune().
#include "engine/render/Mesh.h"

#include <memory>
#include <unordered_map>

namespace eng {

class GpuMeshCache {
 public:
  // Every vertex array is made with the renderer's per-instance buffer attached at
  // attributes 3 to 9; pointInstances re-aims them at one batch's part of that buffer.
  explicit GpuMeshCache(unsigned instanceBuffer) : instanceBuffer_(instanceBuffer) {}
  GpuMeshCache(const GpuMeshCache&) = delete;
  GpuMeshCache& operator=(const GpuMeshCache&) = delete;
  ~GpuMeshCache();

  // Binds the mesh's vertex array, uploading the mesh first if it is new or changed.
  void bind(const std::shared_ptr<Mesh>& mesh);
  void pointInstances(std::size_t firstInstance) const;
  void prune();
  std::size_t size() const { return entries_.size(); }

  static constexpr int kInstanceFloats = 28;  // model matrix, colour, emission, surface

 private:
  struct Entry {
    std::weak_ptr<Mesh> mesh;
    std::uint64_t version = 0;
    unsigned vertexArray = 0, vertexBuffer = 0, indexBuffer = 0;
  };
  void upload(Entry& entry, const Mesh& mesh);
  void release(Entry& entry);

  unsigned instanceBuffer_;
  std::unordered_map<std::uint64_t, Entry> entries_;
};

}  // namespace eng
