#pragma once
// A pool of soft, camera-facing puffs in world space (smoke, dust, spray). Its owner emits
// them; each then slows, rises, grows and fades by itself on game time, so a paused game
// holds them still. In a run that draws nothing (Engine::sceneMayBeDrawn) it emits and
// simulates nothing. The pool is capped by maxParticles and by the quality level's
// maxParticles: an emit into a full pool is dropped, and a level of 0 emits and draws nothing.
// The renderer draws every system of the scene together, far to near, in one draw.
//
// Purely visual: it draws its variety (size, turn, shape) from a generator of its own, never
// the engine's, so emitting changes nothing else in a deterministic run.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace eng {

class ParticleSystem : public Component {
 public:
  int maxParticles = 256;
  float particleLifetime = 2.5f;  // seconds from emission until a puff is gone
  float startSize = 0.6f;    // metres across when emitted
  float endSize = 3.0f;      // metres across at the end of its life; it grows fast, then slowly
  float sizeVariation = 0.25f;  // each puff's sizes scaled by up to this share either way
  float drag = 1.2f;         // 1/s: how quickly a puff loses the speed it was emitted with
  float buoyancy = 0.5f;     // m/s² upwards while it is warm; fades out over its life
  float fadeIn = 0.12f;      // share of the life over which a puff thickens from clear
  float maxSpin = 0.6f;      // radians per second a puff turns by at most, either way
  float speedVariation = 0.8f;  // m/s of random push each puff gets on top of its emitted velocity

  struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    glm::vec4 color{1.0f};   // as seen on screen; alpha is the puff's peak opacity
    float age = 0;
    float sizeScale = 1;
    float rotation = 0;      // radians about the view axis
    float spin = 0;
    int shape = 0;           // which of the renderer's puff pictures, 0 to 3
  };

  static void describeFields(FieldList<ParticleSystem>& f);

  // False when the pool is full or the quality level has particles off.
  bool emit(glm::vec3 position, glm::vec3 velocity, glm::vec4 color);
  // Ages, moves and retires the puffs by dt seconds; the component calls it each frame.
  void simulate(float dt);
  void clear() { head_ = count_ = 0; }

  // The cap in force: the smaller of maxParticles and the quality level's.
  int capacity() const;
  std::size_t count() const { return count_; }
  Particle particle(std::size_t i) const;  // the i-th alive, 0 the oldest
  std::vector<Particle> particles() const;  // a copy of all alive, oldest first
  float sizeOf(const Particle& p) const;     // metres across now
  float opacityOf(const Particle& p) const;  // 0 to 1, the colour's alpha included

  void onUpdate() override;

 private:
  static constexpr std::size_t kLanes = 8;
  // What each frame moves, eight puffs side by side, so that one step moves them together.
  struct Lanes {
    float age[kLanes], x[kLanes], y[kLanes], z[kLanes], vx[kLanes], vy[kLanes], vz[kLanes];
    float rotation[kLanes], spin[kLanes];
  };
  // What only drawing reads.
  struct Look {
    glm::vec4 color{1.0f};
    float sizeScale = 1;
    int shape = 0;
  };

  float random01();
  void dropBeyondCapacity();
  void growTo(std::size_t capacity);
  float ageAt(std::size_t slot) const { return lanes_[slot / kLanes].age[slot % kLanes]; }
  std::size_t slots() const { return looks_.size(); }

  // A ring of slots, oldest puff at head_. Puffs share one lifetime and age together, so they
  // die in the order they were born: the dead are always at the head and leave by moving it.
  std::vector<Lanes> lanes_;
  std::vector<Look> looks_;
  std::size_t head_ = 0, count_ = 0;
  std::uint32_t seed_ = 0x2545f491u;
};

}  // namespace eng
