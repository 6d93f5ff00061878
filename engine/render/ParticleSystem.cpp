#include "engine/render/ParticleSystem.h"

#include "engine/core/Engine.h"
#include "engine/render/QualitySettings.h"

#include <algorithm>
#include <cmath>

namespace eng {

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
  return float(seed_ >> 8) / float(1u << 24);
}

bool ParticleSystem::emit(glm::vec3 position, glm::vec3 velocity, glm::vec4 color) {
  if (int(particles_.size()) >= capacity()) return false;
  if (Engine::exists() && !engine().sceneMayBeDrawn()) return false;  // nobody would see it
  Particle& p = particles_.emplace_back();
  p.position = position;
  glm::vec3 push(2.0f * random01() - 1.0f, random01(), 2.0f * random01() - 1.0f);
  p.velocity = velocity + push * speedVariation;
  p.color = color;
  p.sizeScale = 1.0f + sizeVariation * (2.0f * random01() - 1.0f);
  p.rotation = 6.2831853f * random01();
  p.spin = maxSpin * (2.0f * random01() - 1.0f);
  p.shape = std::min(3, int(random01() * 4.0f));
  return true;
}

void ParticleSystem::simulate(float dt) {
  dropBeyondCapacity();
  if (dt <= 0) return;
  const float keep = std::exp(-drag * dt);
  // One pass: each puff moves on, and those past their life close up behind the living.
  std::size_t alive = 0;
  for (std::size_t i = 0; i < particles_.size(); ++i) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= particleLifetime) continue;
    float warmth = std::max(0.0f, 1.0f - p.age / particleLifetime);
    p.velocity *= keep;
    p.velocity.y += buoyancy * warmth * dt;
    p.position += p.velocity * dt;
    p.rotation += p.spin * dt;
    if (alive != i) particles_[alive] = p;
    ++alive;
  }
  particles_.resize(alive);
}

// A level lowered while puffs were alive: the oldest go, so the cap holds at once.
void ParticleSystem::dropBeyondCapacity() {
  std::size_t cap = std::size_t(capacity());
  if (particles_.size() > cap) particles_.erase(particles_.begin(), particles_.end() - std::ptrdiff_t(cap));
}

float ParticleSystem::sizeOf(const Particle& p) const {
  float t = std::clamp(p.age / particleLifetime, 0.0f, 1.0f);
  float growth = 1.0f - (1.0f - t) * (1.0f - t);  // billows out at first, then spreads slowly
  return (startSize + (endSize - startSize) * growth) * p.sizeScale;
}

float ParticleSystem::opacityOf(const Particle& p) const {
  float t = std::clamp(p.age / particleLifetime, 0.0f, 1.0f);
  float in = fadeIn > 0 ? std::min(1.0f, t / fadeIn) : 1.0f;
  float out = std::pow(1.0f - t, 1.5f);  // thins as it spreads
  return std::clamp(p.color.a, 0.0f, 1.0f) * in * out;
}

void ParticleSystem::onUpdate() {
  if (engine().sceneMayBeDrawn()) simulate(engine().time().deltaTime());
}

}  // namespace eng
