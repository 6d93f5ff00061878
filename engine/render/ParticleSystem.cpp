/*
 * Keeps live puffs in a ring of slots and moves them in blocks of eight. emit claims the slot
 * after the newest puff, enlarging the ring first when the cap has outgrown it; each update then
 * has simulate apply the cap, step the occupied blocks and retire expired puffs from the head.
 * Motion sits in lanes_ and appearance in looks_ under the same slot number, so a field added to
 * either has to be carried through emit, growTo and particle as well.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Engine.h"
#include "engine/render/QualitySettings.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// The settings come as values, not read through the system: the compiler cannot tell the
// lanes' floats from the system's, and would read every setting again after each write.
template <class Lanes>
inline void stepLanes(Lanes& l, float dt, float keep, float lifetime, float buoyancy) {
  constexpr std::size_t n = sizeof(l.age) / sizeof(l.age[0]);
  // Age goes first because warmth is read from it, and velocity is settled before position uses
  // it. With a lifetime of 2.5, an age of 1.25 gives warmth 0.5, so half the buoyancy acts.
  for (std::size_t k = 0; k < n; ++k) l.age[k] += dt;
  for (std::size_t k = 0; k < n; ++k) {
    float warmth = std::max(0.0f, 1.0f - l.age[k] / lifetime);
    l.vx[k] *= keep;
    l.vy[k] *= keep;
    l.vz[k] *= keep;
    l.vy[k] += buoyancy * warmth * dt;
    l.x[k] += l.vx[k] * dt;
    l.y[k] += l.vy[k] * dt;
    l.z[k] += l.vz[k] * dt;
    l.rotation[k] += l.spin[k] * dt;
  }
}

}  // namespace

// The bounds protect the arithmetic below: particleLifetime is a divisor, and a sizeVariation of
// at most 0.9 keeps sizeScale from falling below about 0.1.
void ParticleSystem::describeFields(FieldList<ParticleSystem>& f) {
  f.add("maxParticles", &ParticleSystem::maxParticles, Range::atLeast(0));
  f.add("particleLifetime", &ParticleSystem::particleLifetime, Range::above(0));
  f.add("startSize", &ParticleSystem::startSize, Range::atLeast(0));
  f.add("endSize", &ParticleSystem::endSize, Range::atLeast(0));
  f.add("sizeVariation", &ParticleSystem::sizeVariation, Range::between(0, 0.9));
  f.add("drag", &ParticleSystem::drag, Range::atLeast(0));
  f.add("buoyancy", &ParticleSystem::buoyancy);
  f.add("fadeIn", &ParticleSystem::fadeIn, Range::between(0, 1));
  f.add("maxSpin", &ParticleSystem::maxSpin, Range::atLeast(0));
  f.add("speedVariation", &ParticleSystem::speedVariation, Range::atLeast(0));
}

int ParticleSystem::capacity() const { return std::max(0, std::min(maxParticles, QualitySettings::current().maxParticles)); }

float ParticleSystem::random01() {
  // xorshift32: cheap, and the sequence is this system's alone.
  seed_ ^= seed_ << 13;
  seed_ ^= seed_ >> 17;
  seed_ ^= seed_ << 5;
  // Dropping the low 8 bits leaves 24, which a float holds exactly, so the result can be 0 but
  // stays below 1.
  return float(seed_ >> 8) / float(1u << 24);
}

bool ParticleSystem::emit(glm::vec3 position, glm::vec3 velocity, glm::vec4 color) {
  std::size_t cap = std::size_t(std::max(0, capacity()));
  if (count_ >= cap) return false;
  if (Engine::exists() && !engine().sceneMayBeDrawn()) return false;  // nobody would see it
  if (slots() < cap) growTo(cap);
  // The growth above ensures there are slots, so the remainder is defined. With 104 slots, the
  // head at 100 and 10 alive, the new puff takes slot 110 % 104 = 6.
  std::size_t slot = (head_ + count_) % slots();
  ++count_;
  Lanes& lanes = lanes_[slot / kLanes];
  std::size_t k = slot % kLanes;
  lanes.age[k] = 0;
  lanes.x[k] = position.x;
  lanes.y[k] = position.y;
  lanes.z[k] = position.z;
  glm::vec3 push(2.0f * random01() - 1.0f, random01(), 2.0f * random01() - 1.0f);
  glm::vec3 v = velocity + push * speedVariation;
  lanes.vx[k] = v.x;
  lanes.vy[k] = v.y;
  lanes.vz[k] = v.z;
  Look& look = looks_[slot];
  look.color = color;
  look.sizeScale = 1.0f + sizeVariation * (2.0f * random01() - 1.0f);
  lanes.rotation[k] = 6.2831853f * random01();
  lanes.spin[k] = maxSpin * (2.0f * random01() - 1.0f);
  look.shape = std::min(3, int(random01() * 4.0f));
  return true;
}

// Only when the cap rises past the slots there are: the ring is laid out afresh, oldest first.
void ParticleSystem::growTo(std::size_t capacity) {
  // Rounded up to whole blocks: a cap of 100 gives 13 blocks and 104 slots, while emit still stops
  // at 100.
  std::size_t blocks = (capacity + kLanes - 1) / kLanes;
  std::vector<Lanes> lanes(blocks, Lanes{});
  std::vector<Look> looks(blocks * kLanes);
  for (std::size_t i = 0; i < count_; ++i) {
    std::size_t from = (head_ + i) % slots();
    const Lanes& a = lanes_[from / kLanes];
    Lanes& b = lanes[i / kLanes];
    std::size_t j = from % kLanes, k = i % kLanes;
    b.age[k] = a.age[j];
    b.x[k] = a.x[j];
    b.y[k] = a.y[j];
    b.z[k] = a.z[j];
    b.vx[k] = a.vx[j];
    b.vy[k] = a.vy[j];
    b.vz[k] = a.vz[j];
    b.rotation[k] = a.rotation[j];
    b.spin[k] = a.spin[j];
    looks[i] = looks_[from];
  }
  lanes_ = std::move(lanes);
  looks_ = std::move(looks);
  head_ = 0;
}

void ParticleSystem::simulate(float dt) {
  dropBeyondCapacity();
  if (dt <= 0 || count_ == 0) return;
  const float keep = std::exp(-drag * dt), lifetime = particleLifetime, lift = buoyancy;
  // Every block holding a live puff, whole: the free lanes beside them move too, unread.
  std::size_t first = head_ / kLanes, last = (head_ + count_ - 1) / kLanes;
  Lanes* const all = lanes_.data();
  // When the ring is nearly full and the head lies inside a block, the last block can be the first
  // again: head 3 with 104 alive spans 14 blocks in a ring of 13. The limit keeps that block from
  // being stepped twice.
  const std::size_t ring = lanes_.size(), blocks = std::min(last - first + 1, ring);
  for (std::size_t i = 0, b = first % ring; i < blocks; ++i) {
    stepLanes(all[b], dt, keep, lifetime, lift);
    if (++b == ring) b = 0;
  }
  while (count_ > 0 && ageAt(head_) >= particleLifetime) {
    head_ = (head_ + 1) % slots();
    --count_;
  }
}

// A level lowered while puffs were alive: the oldest go, so the cap holds at once.
void ParticleSystem::dropBeyondCapacity() {
  std::size_t cap = std::size_t(std::max(0, capacity()));
  if (count_ <= cap) return;
  // With 256 alive and a cap of 160 the head skips the 96 oldest; no puff has to be copied.
  head_ = (head_ + count_ - cap) % slots();
  count_ = cap;
}

ParticleSystem::Particle ParticleSystem::particle(std::size_t i) const {
  std::size_t slot = (head_ + i) % slots();
  const Lanes& l = lanes_[slot / kLanes];
  std::size_t k = slot % kLanes;
  const Look& look = looks_[slot];
  Particle p;
  p.position = {l.x[k], l.y[k], l.z[k]};
  p.velocity = {l.vx[k], l.vy[k], l.vz[k]};
  p.color = look.color;
  p.age = l.age[k];
  p.sizeScale = look.sizeScale;
  p.rotation = l.rotation[k];
  p.spin = l.spin[k];
  p.shape = look.shape;
  return p;
}

std::vector<ParticleSystem::Particle> ParticleSystem::particles() const {
  std::vector<Particle> all;
  all.reserve(count_);
  for (std::size_t i = 0; i < count_; ++i) all.push_back(particle(i));
  return all;
}

float ParticleSystem::sizeOf(const Particle& p) const {
  float t = std::clamp(p.age / particleLifetime, 0.0f, 1.0f);
  // Halfway through its life a puff has growth 0.75, which with the default sizes gives 0.6 + 2.4
  // * 0.75 = 2.4 metres before sizeScale.
  float growth = 1.0f - (1.0f - t) * (1.0f - t);  // billows out at first, then spreads slowly
  return (startSize + (endSize - startSize) * growth) * p.sizeScale;
}

float ParticleSystem::opacityOf(const Particle& p) const {
  float t = std::clamp(p.age / particleLifetime, 0.0f, 1.0f);
  // A fadeIn of 0 starts at full strength and avoids the division; at 0.12, a puff 6% into its
  // life is half faded in.
  float in = fadeIn > 0 ? std::min(1.0f, t / fadeIn) : 1.0f;
  float out = std::pow(1.0f - t, 1.5f);  // thins as it spreads
  return std::clamp(p.color.a, 0.0f, 1.0f) * in * out;
}

void ParticleSystem::onUpdate() {
  if (engine().sceneMayBeDrawn()) simulate(engine().time().deltaTime());
}

}  // namespace eng
