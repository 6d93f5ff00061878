#pragma once
// Draws the scene's particle systems and decal strips into the bound scene target, after the
// opaque scene: every strip set in one instanced draw, every particle of every system in
// another, sorted far to near so that the puffs blend over each other. Depth is tested, never
// written. The puff pictures are made here once, in code, so nothing is read from disk.
#include "engine/render/ShaderProgram.h"

#include <glm/glm.hpp>

#include <vector>

namespace eng {

class DecalStrips;
class ParticleSystem;

class EffectsPass {
 public:
  static constexpr int kMaxLights = 16;

  // What the effects need of the camera and of the scene's light, fog and far fade.
  struct View {
    glm::mat4 viewProjection{1.0f};
    glm::vec3 cameraPosition{0.0f}, cameraRight{1, 0, 0}, cameraUp{0, 1, 0};
    glm::vec3 ambient{0.0f}, sunRadiance{0.0f};
    int lightCount = 0;
    glm::vec4 lightPositionRange[kMaxLights]{}, lightRadianceType[kMaxLights]{}, lightDirectionCone[kMaxLights]{};
    bool fog = false;
    glm::vec3 fogColor{0.0f};
    float fogDensity = 0;
    glm::vec3 farColor{0.0f};
    glm::vec2 farFade{1e6f, 1e6f};
    float nearClip = 0.1f, farClip = 1000.0f;
  };

  EffectsPass();
  EffectsPass(const EffectsPass&) = delete;
  EffectsPass& operator=(const EffectsPass&) = delete;
  ~EffectsPass();

  // Each draw returns the draw calls made (0 when there is nothing to draw). now: game time.
  int drawDecals(const std::vector<DecalStrips*>& sets, const View& view, double now);
  // Particles in two steps: staging sorts them and says how many there are, so that the scene's
  // depth is copied out for them only when there are some; drawing reads that copy (sceneDepth,
  // a depth texture of the scene's size) to fade each puff where it meets the ground or a car
  // instead of cutting it off in a line.
  std::size_t stageParticles(const std::vector<ParticleSystem*>& systems, const View& view);
  int drawStagedParticles(const View& view, unsigned sceneDepth, glm::ivec2 sceneSize);
  std::size_t lastSegmentCount() const { return segments_; }
  std::size_t lastParticleCount() const { return particles_; }

 private:
  void makePuffPictures();
  void setView(ShaderProgram& program, const View& view);
  void upload(unsigned buffer, const std::vector<float>& data);

  ShaderProgram particleProgram_, decalProgram_;
  unsigned particleArray_ = 0, particleBuffer_ = 0;
  unsigned decalArray_ = 0, decalBuffer_ = 0;
  unsigned puffTexture_ = 0;
  std::vector<float> staged_;
  struct Sorted {
    float distance;
    std::size_t offset;
  };
  std::vector<Sorted> order_;
  std::vector<float> sortedData_;
  std::size_t segments_ = 0, particles_ = 0;
};

}  // namespace eng
