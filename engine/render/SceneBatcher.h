#pragma once
// Sorts one frame's mesh renderers into draw batches without touching GL: every visible
// sub-mesh of the same mesh and texture goes into one instanced batch whatever its colour, so static
// scenery made of a few shapes costs a few draw calls. Blended (alpha below 1) parts are
// kept apart, one per draw, far to near, so that they blend over what is behind them.
#include "engine/render/Mesh.h"
#include "engine/render/UiDrawList.h"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

namespace eng {

class MeshRenderer;
class Material;

class SceneBatcher {
 public:
  struct Batch {
    std::shared_ptr<Mesh> mesh;
    std::uint32_t subMesh = 0;
    std::shared_ptr<const Image2D> texture;  // null: untextured
    std::size_t firstInstance = 0;
    std::size_t instanceCount = 0;
    bool mirrored = false;  // instances scaled by a negative determinant: their winding is flipped
  };

  // shadowViewProjection: the sun's view, to collect shadow casters; null for none.
  void build(const std::vector<MeshRenderer*>& renderers, const glm::mat4& viewProjection, glm::vec3 cameraPosition,
             const glm::mat4* shadowViewProjection);

  const std::vector<Batch>& opaque() const { return opaque_; }
  const std::vector<Batch>& transparent() const { return transparent_; }
  const std::vector<Batch>& shadowCasters() const { return casters_; }
  // Per-instance values, SceneBatcher::kInstanceFloats floats each, for all batches.
  const std::vector<float>& instanceData() const { return instances_; }
  std::size_t instanceCount() const;
  std::size_t culledCount() const { return culled_; }

  // Content colours are authored as seen on screen; lighting works on linear values.
  static glm::vec3 toLinear(glm::vec3 displayColor);

 private:
  struct Pending {
    std::shared_ptr<Mesh> mesh;
    std::uint32_t subMesh;
    std::shared_ptr<const Image2D> texture;
    std::size_t instance;  // index into staged_
    float distance;
    bool mirrored;
  };
  void stageInstance(const glm::mat4& model, const Material& material);
  void groupInto(std::vector<Pending>& pending, std::vector<Batch>& batches, bool oneDrawEach);

  std::vector<float> staged_, instances_;
  std::vector<Pending> opaquePending_, transparentPending_, casterPending_;
  std::vector<Batch> opaque_, transparent_, casters_;
  std::size_t culled_ = 0;
};

}  // namespace eng
