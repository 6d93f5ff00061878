#pragma once
// Draws a mesh with this object's transform. Material slot i colours sub-mesh i; a mesh with
// more sub-meshes than slots uses the last slot for the rest. The slots are this renderer's
// own instances: changing one never changes another renderer, even one loaded from the same
// template or material file.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <memory>
#include <vector>

namespace eng {

class MeshRenderer : public Component {
 public:
  std::shared_ptr<Mesh> mesh;
  std::vector<Material> materials{Material{}};
  bool castShadows = true;

  static void describeFields(FieldList<MeshRenderer>& f);

  std::size_t materialCount() const { return materials.size(); }
  // Null (and a warning naming the object) when the slot does not exist.
  Material* material(std::size_t slot);
  const Material* material(std::size_t slot) const;
  bool setColor(std::size_t slot, const glm::vec4& color);
  // The slot that draws sub-mesh i.
  const Material& materialForSubMesh(std::size_t subMesh) const;
};

}  // namespace eng
