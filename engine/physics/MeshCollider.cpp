/*
 * Checks the triangle arrays and turns them into a static Bullet mesh with the object's scale
 * already applied. createShape makes private copies for Bullet to read, so edits to the public
 * arrays change nothing until the shape is built again, which setTriangles asks for.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <btBulletCollisionCommon.h>

#include <cmath>

namespace eng {

// Defined here because the header only declares btTriangleIndexVertexArray, and unique_ptr needs
// the full type to delete it.
MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

void MeshCollider::describeFields(FieldList<MeshCollider>& f) {
  describeBase(f);
  f.add("vertices", &MeshCollider::vertices);
  f.addCustom("indices", [](MeshCollider& c, const json& j, const FieldContext& ctx) {
    readField(j, c.indices, ctx);
    if (c.indices.size() % 3 != 0) ctx.fail("indices come in threes, one triple per triangle");
  });
}

void MeshCollider::setTriangles(std::vector<glm::vec3> newVertices, std::vector<int> newIndices) {
  vertices = std::move(newVertices);
  indices = std::move(newIndices);
  // Comes after both moves so that the rebuild sees a matching pair of arrays.
  markChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::createShape(const glm::vec3& scale) const {
  const std::string where = gameObject().path();
  if (indices.empty() || indices.size() % 3 != 0) {
    log::errorf("MeshCollider on \"{}\": needs indices, three per triangle (has {})", where, indices.size());
    return nullptr;
  }
  // An index past the end would make Bullet read outside the array: with 4 vertices, 0 to 3 are
  // accepted.
  for (std::size_t i = 0; i < indices.size(); ++i)
    if (indices[i] < 0 || std::size_t(indices[i]) >= vertices.size()) {
      log::errorf("MeshCollider on \"{}\": index {} at position {} is not one of the {} vertices", where,
                  indices[i], i, vertices.size());
      return nullptr;
    }
  // Bullet reads the triangles in place, so the arrays must outlive the shape.
  triangleArray_.reset();
  scaledVertices_.clear();
  scaledVertices_.reserve(vertices.size() * 3);
  for (const glm::vec3& v : vertices) {
    // Vertex (1, 2, 3) under scale (2, 1, 1) is stored as 2, 2, 3.
    glm::vec3 s = v * scale;
    scaledVertices_.insert(scaledVertices_.end(), {s.x, s.y, s.z});
  }
  shapeIndices_ = indices;
  btIndexedMesh part;
  part.m_numTriangles = int(shapeIndices_.size() / 3);
  part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(shapeIndices_.data());
  part.m_triangleIndexStride = 3 * sizeof(int);
  part.m_numVertices = int(vertices.size());
  part.m_vertexBase = reinterpret_cast<const unsigned char*>(scaledVertices_.data());
  part.m_vertexStride = 3 * sizeof(float);
  part.m_indexType = PHY_INTEGER;
  part.m_vertexType = PHY_FLOAT;
  triangleArray_ = std::make_unique<btTriangleIndexVertexArray>();
  triangleArray_->addIndexedMesh(part, PHY_INTEGER);
  // The flag asks Bullet for quantized bounds in its tree, which take less memory.
  return std::make_unique<btBvhTriangleMeshShape>(triangleArray_.get(), true);
}

}  // namespace eng
