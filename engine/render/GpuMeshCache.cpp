/*
 * Keeps one vertex array with its vertex and index buffers per mesh id, filled when bind() first
 * meets the mesh and refilled when the mesh's version differs from the recorded one. A draw calls
 * bind() and then pointInstances() for its batch, because the second edits whichever vertex array
 * is bound. Entries hold weak pointers, so the cache keeps no mesh alive; prune() frees the GL
 * objects of dead ones.
 */
#include "engine/render/GpuMeshCache.h"

#include "engine/render/GlCheck.h"

#include <epoxy/gl.h>

#include <cstddef>

namespace eng {

GpuMeshCache::~GpuMeshCache() {
  for (auto& [id, entry] : entries_) release(entry);
}

void GpuMeshCache::release(Entry& entry) {
  if (entry.vertexArray) glDeleteVertexArrays(1, &entry.vertexArray);
  if (entry.vertexBuffer) glDeleteBuffers(1, &entry.vertexBuffer);
  if (entry.indexBuffer) glDeleteBuffers(1, &entry.indexBuffer);
  entry.vertexArray = entry.vertexBuffer = entry.indexBuffer = 0;
}

void GpuMeshCache::bind(const std::shared_ptr<Mesh>& mesh) {
  Entry& entry = entries_[mesh->id()];
  if (!entry.vertexArray || entry.version != mesh->version()) {
    entry.mesh = mesh;
    upload(entry, *mesh);
  }
  glBindVertexArray(entry.vertexArray);
}

void GpuMeshCache::upload(Entry& entry, const Mesh& mesh) {
  // A changed mesh keeps its GL names and only has its buffers refilled.
  if (!entry.vertexArray) {
    glGenVertexArrays(1, &entry.vertexArray);
    glGenBuffers(1, &entry.vertexBuffer);
    glGenBuffers(1, &entry.indexBuffer);
  }
  glBindVertexArray(entry.vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, entry.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.vertices().size() * sizeof(Vertex)), mesh.vertices().data(), GL_STATIC_DRAW);
  // The index buffer binding is stored in the vertex array, so this must come after
  // glBindVertexArray; the array buffer is instead captured by each glVertexAttribPointer call.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices().size() * sizeof(std::uint32_t)), mesh.indices().data(),
               GL_STATIC_DRAW);
  const auto stride = GLsizei(sizeof(Vertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  for (GLuint attribute = 3; attribute <= 9; ++attribute) {
    glEnableVertexAttribArray(attribute);
    glVertexAttribDivisor(attribute, 1);
  }
  pointInstances(0);
  entry.version = mesh.version();
  GlCheck::ok("uploading mesh " + mesh.name);
}

void GpuMeshCache::pointInstances(std::size_t firstInstance) const {
  constexpr GLsizei stride = kInstanceFloats * sizeof(float);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  for (GLuint column = 0; column < 7; ++column) {
    // The stride is 28 × 4 = 112 bytes, seven columns of 16. For firstInstance 10, column 2 starts
    // at 10 × 112 + 2 × 16 = 1152.
    std::size_t offset = firstInstance * std::size_t(stride) + column * 4 * sizeof(float);
    glVertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
  }
}

void GpuMeshCache::prune() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.mesh.expired()) {
      release(it->second);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace eng
