/*
 * Turns a frame's renderers into instanced batches backed by one shared float array. build() tests
 * bounding spheres against the camera and shadow frusta, stages each kept sub-mesh's instance
 * floats once, and queues entries that refer to them by index. groupInto() then copies those
 * floats into instances_ in draw order, so a batch's instances lie side by side. The three
 * groupInto() calls append to the same array, which is why it is cleared just once, before the
 * first.
 */
#include "engine/render/SceneBatcher.h"

#include "engine/core/GameObject.h"
#include "engine/render/Frustum.h"
#include "engine/render/GpuMeshCache.h"
#include "engine/render/MeshRenderer.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <functional>

namespace eng {

namespace {

// Must equal the 16 matrix plus 12 material floats stageInstance() appends, since instance indices
// are found by dividing by it.
constexpr int kFloats = GpuMeshCache::kInstanceFloats;

struct Sphere {
  glm::vec3 centre;
  float radius;
};

// The sphere encloses the mesh's box. The longest axis scale is used so uneven scaling does not
// shrink it: a 2x2x2 box scaled (1, 3, 1) gets radius 1.73 * 3 = 5.2.
Sphere worldBounds(const Mesh& mesh, const glm::mat4& model) {
  glm::vec3 centre = glm::vec3(model * glm::vec4((mesh.boundsMin() + mesh.boundsMax()) * 0.5f, 1.0f));
  float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])), glm::length(glm::vec3(model[2]))});
  return {centre, glm::length(mesh.boundsMax() - mesh.boundsMin()) * 0.5f * scale};
}

glm::vec3 emissionToLinear(glm::vec3 emission) {
  // Keep the authored hue and let values above 1 keep their strength for the bloom.
  float peak = std::max({emission.r, emission.g, emission.b});
  if (peak <= 1.0f) return SceneBatcher::toLinear(emission);
  // Only the hue is squared, then the peak restored: (4, 2, 0) becomes (1, 0.25, 0) * 4 = (4, 1,
  // 0), where squaring directly would give (16, 4, 0).
  return SceneBatcher::toLinear(emission / peak) * peak;
}

}  // namespace

glm::vec3 SceneBatcher::toLinear(glm::vec3 c) {
  // Gamma 2, the inverse of the display encoding in the composite pass (a square root there
  // is far cheaper than a power on software GL).
  c = glm::max(c, glm::vec3(0.0f));
  return c * c;
}

void SceneBatcher::stageInstance(const glm::mat4& model, const Material& material) {
  const float* m = glm::value_ptr(model);
  staged_.insert(staged_.end(), m, m + 16);
  glm::vec3 albedo = toLinear(glm::vec3(material.color));
  glm::vec3 emission = emissionToLinear(material.emission);
  float alpha = material.transparent() ? material.color.a : 1.0f;
  float values[12] = {albedo.r,   albedo.g,   albedo.b,   alpha,
                      emission.r, emission.g, emission.b, material.unlit ? 1.0f : 0.0f,
                      std::clamp(material.smoothness, 0.0f, 1.0f), std::clamp(material.metallic, 0.0f, 1.0f), 0, 0};
  staged_.insert(staged_.end(), values, values + 12);
}

void SceneBatcher::build(const std::vector<MeshRenderer*>& renderers, const glm::mat4& viewProjection,
                         glm::vec3 cameraPosition, const glm::mat4* shadowViewProjection) {
  staged_.clear();
  opaquePending_.clear();
  transparentPending_.clear();
  casterPending_.clear();
  culled_ = 0;
  Frustum view(viewProjection);
  // Without a shadow view this is a mere placeholder: casts below checks the pointer first.
  Frustum shadow(shadowViewProjection ? *shadowViewProjection : viewProjection);
  for (MeshRenderer* renderer : renderers) {
    const auto& mesh = renderer->mesh;
    if (!mesh || mesh->indices().empty()) continue;
    glm::mat4 model = renderer->gameObject().worldMatrix();
    Sphere bounds = worldBounds(*mesh, model);
    bool inView = view.containsSphere(bounds.centre, bounds.radius);
    bool casts = shadowViewProjection && renderer->castShadows && shadow.containsSphere(bounds.centre, bounds.radius);
    // Counts renderers outside the camera view, including those kept as shadow casters.
    if (!inView) ++culled_;
    if (!inView && !casts) continue;
    float distance = glm::length(bounds.centre - cameraPosition);
    // A mirrored copy (a wheel on the car's other side) turns its triangles' winding round.
    bool mirrored = glm::determinant(glm::mat3(model)) < 0.0f;
    for (std::uint32_t s = 0; s < mesh->subMeshes().size(); ++s) {
      const Material& material = renderer->materialForSubMesh(s);
      if (material.transparent() && material.color.a <= 0.0f && glm::length(material.emission) <= 0.0f) continue;
      // Taken before staging, so it is the index of the instance about to be appended: 56 floats
      // staged gives 2.
      std::size_t instance = staged_.size() / kFloats;
      stageInstance(model, material);
      bool blended = material.transparent();
      std::shared_ptr<const Image2D> texture = material.texture ? material.texture->image() : nullptr;
      if (inView) (blended ? transparentPending_ : opaquePending_).push_back({mesh, s, texture, instance, distance, mirrored});
      // The null texture lets casters that differ only in texture share a batch. The staged
      // instance is the one the camera entry uses.
      if (casts && !blended) casterPending_.push_back({mesh, s, nullptr, instance, distance, mirrored});
    }
  }
  instances_.clear();
  opaque_.clear();
  transparent_.clear();
  casters_.clear();
  groupInto(opaquePending_, opaque_, false);
  std::stable_sort(transparentPending_.begin(), transparentPending_.end(),
                   [](const Pending& a, const Pending& b) { return a.distance > b.distance; });
  groupInto(transparentPending_, transparent_, true);
  groupInto(casterPending_, casters_, false);
}

void SceneBatcher::groupInto(std::vector<Pending>& pending, std::vector<Batch>& batches, bool oneDrawEach) {
  if (!oneDrawEach)
    std::stable_sort(pending.begin(), pending.end(), [](const Pending& a, const Pending& b) {
      // Sorts on the same keys the extend test compares, because only neighbouring entries can
      // merge.
      if (a.mesh->id() != b.mesh->id()) return a.mesh->id() < b.mesh->id();
      if (a.subMesh != b.subMesh) return a.subMesh < b.subMesh;
      if (a.mirrored != b.mirrored) return b.mirrored;
      return std::less<const Image2D*>()(a.texture.get(), b.texture.get());
    });
  for (const Pending& p : pending) {
    bool extend = !oneDrawEach && !batches.empty() && batches.back().mesh == p.mesh &&
                  batches.back().subMesh == p.subMesh && batches.back().texture == p.texture &&
                  batches.back().mirrored == p.mirrored;
    // Entries A, A, B starting from an empty array give batches with first 0, count 2 and first 2,
    // count 1.
    if (!extend) batches.push_back({p.mesh, p.subMesh, p.texture, instances_.size() / kFloats, 0, p.mirrored});
    const float* source = staged_.data() + p.instance * kFloats;
    instances_.insert(instances_.end(), source, source + kFloats);
    ++batches.back().instanceCount;
  }
}

std::size_t SceneBatcher::instanceCount() const { return instances_.size() / kFloats; }

}  // namespace eng
