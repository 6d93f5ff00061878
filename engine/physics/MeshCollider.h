#pragma once
// Static triangle geometry: track surfaces, kerbs, ramps. Triangles come from the fields
// (vertices and indices, three per triangle) or from code through setTriangles (a render
// mesh's positions and indices, say); physics stays free of the renderer this way.
#include "engine/physics/Collider.h"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

class btTriangleIndexVertexArray;

namespace eng {

class MeshCollider : public Collider {
 public:
  MeshCollider();
  ~MeshCollider() override;

  std::vector<glm::vec3> vertices;  // in the object's frame
  std::vector<int> indices;         // three per triangle, counter-clockwise seen from the solid side

  static void describeFields(FieldList<MeshCollider>& f);
  void setTriangles(std::vector<glm::vec3> newVertices, std::vector<int> newIndices);
  std::unique_ptr<btCollisionShape> createShape(const glm::vec3& scale) const override;
  bool canBelongToBody() const override { return false; }

 private:
  // Bullet's mesh shape points into these; they live as long as the shape.
  mutable std::vector<float> scaledVertices_;
  mutable std::vector<int> shapeIndices_;
  mutable std::unique_ptr<btTriangleIndexVertexArray> triangleArray_;
};

}  // namespace eng
