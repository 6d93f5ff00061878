/*
 * Keeps the material slots of a drawn object and chooses one for each sub-mesh, whether or not the
 * two counts agree.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace eng {

void MeshRenderer::describeFields(FieldList<MeshRenderer>& f) {
  f.add("mesh", &MeshRenderer::mesh);
  f.add("materials", &MeshRenderer::materials);
  f.add("castShadows", &MeshRenderer::castShadows);
}

// The pointer leads into the materials vector, so adding or removing slots can leave it dangling.
Material* MeshRenderer::material(std::size_t slot) {
  if (slot < materials.size()) return &materials[slot];
  log::warningf("{}: mesh renderer has no material slot {} (it has {})", gameObject().path(), slot, materials.size());
  return nullptr;
}

const Material* MeshRenderer::material(std::size_t slot) const {
  return const_cast<MeshRenderer*>(this)->material(slot);
}

bool MeshRenderer::setColor(std::size_t slot, const glm::vec4& color) {
  Material* target = material(slot);
  if (target) target->color = color;
  return target != nullptr;
}

const Material& MeshRenderer::materialForSubMesh(std::size_t subMesh) const {
  static const Material fallback;
  if (materials.empty()) return fallback;
  // With two slots, sub-meshes 0 to 3 get slots 0, 1, 1 and 1.
  return materials[subMesh < materials.size() ? subMesh : materials.size() - 1];
}

}  // namespace eng
