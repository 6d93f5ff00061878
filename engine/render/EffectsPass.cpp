/*
 * Draws decal strips and camera-facing particles as instanced four-vertex quads, one draw call for
 * each kind. Both paths follow the same route: visible items are flattened into floats in staged_,
 * uploaded to a stream buffer, and read through a vertex array laid out once in the constructor.
 * Particles take an extra step, because stageParticles sorts them by distance into sortedData_
 * before drawStagedParticles sends them. Staging must therefore come before drawing for the same
 * view. The puff pictures that particles are textured with are painted on the CPU at construction.
 * A current GL context is needed throughout, destruction included.
 */
#include "engine/render/EffectsPass.h"

#include "engine/render/DecalStrips.h"
#include "engine/render/GlCheck.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderShaders.h"
#include "engine/render/SceneBatcher.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace eng {

namespace {

// Read by the constructor as attributes of 4 + 4 + 2 floats. This count, those attributes and the
// push order in stageParticles have to change together.
constexpr int kParticleFloats = 10;  // centre, size, colour, opacity, turn, picture
// Attributes of 4 + 4 + 3 + 3 + 3 floats, in the order drawDecals pushes them.
constexpr int kDecalFloats = 17;     // from + opacity, to + opacity, two half-widths, colour
constexpr int kPuffCell = 128;       // pixels across one of the four puff pictures
constexpr int kPuffAtlas = 2 * kPuffCell;
const char* const kDefines = "#define MAX_LIGHTS 16\n";

// Value noise on an integer lattice of its own seed: smooth, repeatable, cheap to build.
class LatticeNoise {
 public:
  explicit LatticeNoise(std::uint32_t seed) : seed_(seed) {}
  float at(float x, float y) const {
    // floor rather than a plain cast, so negative coordinates work too: x = -0.25 lies in cell -1
    // with tx = 0.75.
    float fx = std::floor(x), fy = std::floor(y);
    int ix = int(fx), iy = int(fy);
    float tx = x - fx, ty = y - fy;
    // Smoothstep weights flatten the slope at the lattice lines, which would otherwise show as
    // creases: 0.25 becomes 0.156, while 0.5 stays 0.5.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    float a = lattice(ix, iy), b = lattice(ix + 1, iy), c = lattice(ix, iy + 1), d = lattice(ix + 1, iy + 1);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
  }
  // Four octaves, 0 to 1.
  float fractal(float x, float y) const {
    // The weights 0.5, 0.25, 0.125 and 0.0625 add up to 0.9375, so dividing by the total restores
    // the full 0 to 1 range. A step of 2.03 instead of 2 keeps the octaves' lattice lines from
    // mostly coinciding.
    float sum = 0, weight = 0.5f, total = 0;
    for (int octave = 0; octave < 4; ++octave) {
      sum += at(x, y) * weight;
      total += weight;
      x *= 2.03f;
      y *= 2.03f;
      weight *= 0.5f;
    }
    return sum / total;
  }

 private:
  float lattice(int x, int y) const {
    // Unsigned arithmetic wraps by definition, so negative lattice coordinates hash without
    // undefined overflow. The low 16 bits of the result become a value from 0 to 1, both ends
    // included.
    std::uint32_t h = std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u + seed_ * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
  }
  std::uint32_t seed_;
};

// A billow: a few overlapping round lumps, eaten into by noise, fading to nothing well inside
// the picture's edge so that no puff ever shows its square.
void paintPuff(std::vector<std::uint8_t>& atlas, int cellX, int cellY, std::uint32_t seed) {
  LatticeNoise noise(seed + 17);
  struct Lump {
    glm::vec2 centre;
    float radius;
  };
  std::vector<Lump> lumps;
  // Xorshift never leaves a state of zero, so the seed is scrambled to a start that is nonzero for
  // the seeds 1 to 4 used here.
  std::uint32_t state = seed * 747796405u + 2891336453u;
  auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // The top 24 bits fit a float exactly, so the result stays below 1.
    return float(state >> 8) / float(1u << 24);
  };
  // Seeds 1, 2, 3 and 4 give 6, 7, 8 and 5 lumps.
  for (int i = 0; i < 5 + int(seed % 4); ++i) {
    // The square root spreads the centres evenly over a disc of radius 0.35; a plain random
    // distance would crowd them in the middle.
    float angle = 6.2831853f * next(), distance = 0.35f * std::sqrt(next());
    lumps.push_back({{std::cos(angle) * distance, std::sin(angle) * distance}, 0.22f + 0.18f * next()});
  }
  for (int y = 0; y < kPuffCell; ++y)
    for (int x = 0; x < kPuffCell; ++x) {
      // Pixel centres mapped to -1 to 1 across the cell: column 0 lands at -0.992 and column 127
      // at 0.992.
      glm::vec2 p = (glm::vec2(float(x), float(y)) + 0.5f) / float(kPuffCell) * 2.0f - 1.0f;
      float lumpSum = 0;
      for (const Lump& lump : lumps) {
        glm::vec2 d = (p - lump.centre) / lump.radius;
        lumpSum += std::exp(-glm::dot(d, d));
      }
      // Saturates below 1 however many lumps overlap; the centre of a lone lump gives about 0.59.
      float density = 1.0f - std::exp(-0.9f * lumpSum);
      float grain = noise.fractal(p.x * 2.6f + 11.0f, p.y * 2.6f + 5.0f);
      // Low grain eats density away. From 0.59, a grain of 0 leaves about 0.26, 0.5 leaves 0.67,
      // and 1 clamps to full density.
      density = std::clamp((density - 0.45f * (1.0f - grain)) / 0.55f, 0.0f, 1.0f);
      // Thick in the middle, thinning all the way out: no rim where the puff ends.
      float r = glm::length(p);
      // Full up to radius 0.2 and zero from 0.95, short of the cell's edge at 1. The clear rim
      // also keeps linear filtering from pulling in the neighbouring puff in the atlas.
      float window = 1.0f - std::clamp((r - 0.2f) / 0.75f, 0.0f, 1.0f);
      window *= window * (3.0f - 2.0f * window);
      float alpha = density * window;
      float shade = 0.78f + 0.22f * grain;
      std::size_t at = (std::size_t(cellY * kPuffCell + y) * kPuffAtlas + std::size_t(cellX * kPuffCell + x)) * 4;
      // Colour is written even where alpha is zero, so filtering across the puff's edge does not
      // mix in black.
      atlas[at] = atlas[at + 1] = atlas[at + 2] = std::uint8_t(std::lround(shade * 255.0f));
      atlas[at + 3] = std::uint8_t(std::lround(alpha * 255.0f));
    }
}

// Stride and offset are counted in floats. The call records the currently bound array buffer into
// the bound vertex array, so both must be bound first. The divisor of 1 advances the attribute
// once per instance, not per vertex.
void pointFloats(GLuint location, int count, int stride, int offset) {
  glEnableVertexAttribArray(location);
  glVertexAttribPointer(location, count, GL_FLOAT, GL_FALSE, stride * GLsizei(sizeof(float)),
                        reinterpret_cast<void*>(std::size_t(offset) * sizeof(float)));
  glVertexAttribDivisor(location, 1);
}

void push(std::vector<float>& out, glm::vec3 v) { out.insert(out.end(), {v.x, v.y, v.z}); }

}  // namespace

EffectsPass::EffectsPass()
    : particleProgram_("particles", RenderShaders::particleVertex, RenderShaders::particleFragment, kDefines),
      decalProgram_("decal strips", RenderShaders::decalVertex, RenderShaders::decalFragment) {
  glGenVertexArrays(1, &particleArray_);
  glGenBuffers(1, &particleBuffer_);
  glBindVertexArray(particleArray_);
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
  pointFloats(0, 4, kParticleFloats, 0);
  pointFloats(1, 4, kParticleFloats, 4);
  pointFloats(2, 2, kParticleFloats, 8);

  glGenVertexArrays(1, &decalArray_);
  glGenBuffers(1, &decalBuffer_);
  glBindVertexArray(decalArray_);
  glBindBuffer(GL_ARRAY_BUFFER, decalBuffer_);
  pointFloats(0, 4, kDecalFloats, 0);
  pointFloats(1, 4, kDecalFloats, 4);
  pointFloats(2, 3, kDecalFloats, 8);
  pointFloats(3, 3, kDecalFloats, 11);
  pointFloats(4, 3, kDecalFloats, 14);
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);

  makePuffPictures();
  if (!GlCheck::ok("creating the effects pass")) throw std::runtime_error("the effects pass cannot set up its GL objects");
}

EffectsPass::~EffectsPass() {
  glDeleteTextures(1, &puffTexture_);
  glDeleteBuffers(1, &particleBuffer_);
  glDeleteBuffers(1, &decalBuffer_);
  glDeleteVertexArrays(1, &particleArray_);
  glDeleteVertexArrays(1, &decalArray_);
}

void EffectsPass::makePuffPictures() {
  std::vector<std::uint8_t> atlas(std::size_t(kPuffAtlas) * kPuffAtlas * 4, 0);
  // The low bit of the cell picks the column and the high bit the row, so cell 2 is column 0, row
  // 1.
  for (int cell = 0; cell < 4; ++cell) paintPuff(atlas, cell & 1, cell >> 1, std::uint32_t(cell + 1));
  glGenTextures(1, &puffTexture_);
  glBindTexture(GL_TEXTURE_2D, puffTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kPuffAtlas, kPuffAtlas, 0, GL_RGBA, GL_UNSIGNED_BYTE, atlas.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
}

// Also leaves the program in use, which the draw call that follows depends on.
void EffectsPass::setView(ShaderProgram& program, const View& view) {
  program.use();
  program.set("uViewProjection", view.viewProjection);
  program.set("uCameraPosition", view.cameraPosition);
  program.set("uFog", view.fog ? 1 : 0);
  program.set("uFogDensity", view.fogDensity);
  program.set("uFarFade", view.farFade);
}

void EffectsPass::upload(unsigned buffer, const std::vector<float>& data) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  // Orphaning the old storage lets the driver keep drawing last frame's while we fill this one.
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STREAM_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Returns the number of draw calls made, 0 or 1.
int EffectsPass::drawDecals(const std::vector<DecalStrips*>& sets, const View& view, double now) {
  staged_.clear();
  for (const DecalStrips* set : sets) {
    glm::vec3 color = SceneBatcher::toLinear(glm::vec3(set->color));
    for (const DecalStrips::Segment& s : set->segments()) {
      float from = set->opacityOf(s, s.fromStrength, now), to = set->opacityOf(s, s.toStrength, now);
      // Dropped only when both ends are invisible, since a segment with one visible end still
      // shows a gradient.
      if (from <= 0.002f && to <= 0.002f) continue;
      push(staged_, s.from);
      staged_.push_back(from);
      push(staged_, s.to);
      staged_.push_back(to);
      push(staged_, s.fromSide);
      push(staged_, s.toSide);
      push(staged_, color);
    }
  }
  segments_ = staged_.size() / kDecalFloats;
  if (segments_ == 0) return 0;
  upload(decalBuffer_, staged_);
  setView(decalProgram_, view);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Strips test against depth but do not write it, so overlapping ones blend. The negative polygon
  // offset pulls them towards the viewer, so they win over the surface they lie on.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);  // seen from above either way round
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1.0f, -2.0f);
  glEnable(GL_BLEND);
  // The zero and one factors leave the target's alpha untouched.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  glBindVertexArray(decalArray_);
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, GLsizei(segments_));
  glBindVertexArray(0);
  // Blending stays on and depth writes stay off on return; a later pass that needs them otherwise
  // has to set them.
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  GlCheck::ok("drawing the decal strips");
  return 1;
}

std::size_t EffectsPass::stageParticles(const std::vector<ParticleSystem*>& systems, const View& view) {
  staged_.clear();
  order_.clear();
  for (const ParticleSystem* system : systems) {
    std::size_t count = system->count();
    std::size_t shown = std::min(count, std::size_t(std::max(0, system->capacity())));
    // Over capacity, the last particles in the system's order are kept: 500 particles with a
    // capacity of 300 draw indices 200 to 499.
    for (std::size_t i = count - shown; i < count; ++i) {
      const ParticleSystem::Particle p = system->particle(i);
      float opacity = system->opacityOf(p);
      if (opacity <= 0.002f) continue;
      // The offset is taken before the pushes, so it marks where this particle's record begins in
      // staged_.
      order_.push_back({glm::length(p.position - view.cameraPosition), staged_.size()});
      push(staged_, p.position);
      staged_.push_back(system->sizeOf(p));
      push(staged_, SceneBatcher::toLinear(glm::vec3(p.color)));
      staged_.push_back(opacity);
      staged_.insert(staged_.end(), {p.rotation, float(p.shape)});
    }
  }
  particles_ = order_.size();
  // Farthest first across all systems together, as alpha blending needs. Sorting small keys avoids
  // moving ten floats at each swap; the records are then copied once in the final order.
  std::sort(order_.begin(), order_.end(), [](const Sorted& a, const Sorted& b) { return a.distance > b.distance; });
  sortedData_.clear();
  for (const Sorted& s : order_) sortedData_.insert(sortedData_.end(), staged_.begin() + std::ptrdiff_t(s.offset),
                                                    staged_.begin() + std::ptrdiff_t(s.offset + kParticleFloats));
  return particles_;
}

// Uses what the last stageParticles call left. A drawDecals call in between does no harm: it
// reuses staged_, but not sortedData_ or particles_.
int EffectsPass::drawStagedParticles(const View& view, unsigned sceneDepth, glm::ivec2 sceneSize) {
  if (particles_ == 0) return 0;
  upload(particleBuffer_, sortedData_);
  setView(particleProgram_, view);
  particleProgram_.set("uSceneDepth", 1);
  // The size is held to at least 1 so that an empty scene does not divide by zero.
  particleProgram_.set("uDepthTexel", 1.0f / glm::vec2(glm::max(sceneSize, glm::ivec2(1))));
  particleProgram_.set("uClip", glm::vec2(view.nearClip, view.farClip));
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, sceneDepth);
  particleProgram_.set("uCameraRight", view.cameraRight);
  particleProgram_.set("uCameraUp", view.cameraUp);
  particleProgram_.set("uAmbient", view.ambient);
  particleProgram_.set("uSunRadiance", view.sunRadiance);
  particleProgram_.set("uLightCount", view.lightCount);
  if (view.lightCount > 0) {
    particleProgram_.setArray("uLightPositionRange[0]", view.lightPositionRange, view.lightCount);
    particleProgram_.setArray("uLightRadianceType[0]", view.lightRadianceType, view.lightCount);
    particleProgram_.setArray("uLightDirectionCone[0]", view.lightDirectionCone, view.lightCount);
  }
  particleProgram_.set("uFogColor", view.fogColor);
  particleProgram_.set("uFarColor", view.farColor);
  particleProgram_.set("uPuffs", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, puffTexture_);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  glBindVertexArray(particleArray_);
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, GLsizei(particles_));
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  // Unbinds the scene depth so it does not linger on unit 1 when that texture is next rendered to,
  // then makes unit 0 active again.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
  glEnable(GL_CULL_FACE);
  GlCheck::ok("drawing the particles");
  return 1;
}

}  // namespace eng
