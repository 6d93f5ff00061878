/*
 * Turns a car's object tree into a flat list of mesh parts, and such a list back into scene
 * objects. Capturing stores each part relative to the car's root; building makes one child per
 * part under a new object, so moving that object moves the whole copy. Both directions apply the
 * same check to mesh names, since a list need not come straight from a capture.
 */
#include "race/GhostLook.h"

#include "engine/core/Assets.h"
#include "engine/core/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"

#include <filesystem>
#include <functional>

namespace {

// A ghost file names its meshes: only built-in shapes and files inside the assets are taken.
bool isContentName(const std::string& name) {
  if (name.empty()) return false;
  std::filesystem::path path(name);
  // The root name is tested separately because a Windows path such as "C:car.mesh" has a drive but
  // is not absolute.
  if (path.is_absolute() || path.has_root_name()) return false;
  for (auto& part : path)
    if (part == "..") return false;
  return true;
}

eng::Material ghostMaterial(const glm::vec4& color, const glm::vec4& tint) {
  eng::Material material;
  // The slot's own alpha is dropped for the tint's. A red of 1.0 under a tint red of 0 comes out
  // as 0.55.
  material.color = glm::vec4(glm::mix(glm::vec3(color), glm::vec3(tint), GhostLook::kTintShare), tint.a);
  material.alphaBlend = true;
  return material;
}

}  // namespace

std::vector<veh::RecordedPart> GhostLook::capture(const eng::GameObject& carRoot) {
  std::vector<veh::RecordedPart> parts;
  const glm::quat toCar = glm::inverse(carRoot.rotation());
  const glm::vec3 carScale = carRoot.lossyScale();
  std::function<void(const eng::GameObject&)> note = [&](const eng::GameObject& object) {
    // Returning here skips the children as well, which are inactive with their parent.
    if (!object.activeInHierarchy()) return;
    if (auto* look = object.getComponent<eng::MeshRenderer>(); look && look->enabled() && look->mesh &&
                                                              isContentName(look->mesh->name)) {
      veh::RecordedPart part;
      part.mesh = look->mesh->name;
      // Takes off the root's position, rotation and scale in that order. With an unrotated root at
      // x = 10 and scale 2, a part at x = 14 is stored at 2. The root's scale must not be 0 on any
      // axis.
      part.position = toCar * (object.position() - carRoot.position()) / carScale;
      part.rotation = toCar * object.rotation();
      part.scale = object.lossyScale() / carScale;
      for (auto& material : look->materials) part.colors.push_back(material.color);
      parts.push_back(std::move(part));
    }
    for (auto& child : object.children()) note(*child);
  };
  note(carRoot);
  return parts;
}

eng::GameObject& GhostLook::build(eng::Scene& scene, const std::vector<veh::RecordedPart>& parts,
                                  const glm::vec4& tint, int layer) {
  eng::GameObject& ghost = scene.createObject("Ghost");
  ghost.layer = layer;
  eng::Assets& assets = scene.engine().assets();
  for (const veh::RecordedPart& part : parts) {
    std::shared_ptr<eng::Mesh> mesh;
    try {
      if (isContentName(part.mesh)) mesh = assets.load<eng::Mesh>(part.mesh);
    } catch (const eng::ContentError& e) {
      eng::log::warningf("ghost: a part of the car is left out: {}", e.what());
      continue;
    }
    // Also reached when the name was refused above and no load was tried.
    if (!mesh) {
      eng::log::warningf("ghost: a part of the car is left out: \"{}\" is no mesh of the game's content", part.mesh);
      continue;
    }
    eng::GameObject& copy = scene.createObject(part.mesh, &ghost);
    copy.setLocalPosition(part.position);
    copy.setLocalRotation(part.rotation);
    copy.setLocalScale(part.scale);
    auto& renderer = copy.addComponent<eng::MeshRenderer>();
    renderer.mesh = std::move(mesh);
    renderer.castShadows = false;
    // Emptied first so that the recorded colours land in slots 0, 1, 2 in their order.
    renderer.materials.clear();
    for (const glm::vec4& color : part.colors) renderer.materials.push_back(ghostMaterial(color, tint));
    // A part recorded without colours still gets one slot, in the plain tint.
    if (renderer.materials.empty()) renderer.materials.push_back(ghostMaterial(tint, tint));
  }
  return ghost;
}
