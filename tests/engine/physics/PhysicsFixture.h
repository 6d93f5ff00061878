#pragma once
// A headless engine with a physics world, and helpers to build small scenes in code.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace physics_test {

class PhysicsFixture : public ::testing::Test {
 protected:
  PhysicsFixture() {
    eng::log::setEchoToStderr(false);
    eng::resetRunState();
    eng::Engine::Options options;
    options.assetsRoot = DRIFT_SOURCE_DIR "/assets";
    engine_ = std::make_unique<eng::Engine>(options);
    world_ = std::make_unique<eng::PhysicsWorld>(*engine_);
  }
  ~PhysicsFixture() override {
    world_.reset();
    engine_.reset();
    eng::resetRunState();
  }

  eng::Scene& scene() { return engine_->scene(); }
  eng::PhysicsWorld& world() { return *world_; }
  // A new object, inactive until the next simulate() so that components can be set up first,
  // as a scene file would have them when they come alive.
  eng::GameObject& object(const char* name, glm::vec3 position = glm::vec3(0.0f), eng::GameObject* parent = nullptr) {
    eng::GameObject& o = scene().createObject(name, parent);
    o.setLocalPosition(position);
    o.setActive(false);
    waiting_.push_back(&o);
    return o;
  }
  void bringToLife() {
    for (eng::GameObject* o : waiting_) o->setActive(true);
    waiting_.clear();
  }
  // Whole frames of one physics step each.
  void simulate(float seconds) {
    bringToLife();
    int steps = int(seconds / eng::Time::kFixedDeltaTime + 0.5f);
    for (int i = 0; i < steps; ++i) engine_->runFrame(eng::Time::kFixedDeltaTime);
  }

  std::unique_ptr<eng::Engine> engine_;
  std::unique_ptr<eng::PhysicsWorld> world_;
  std::vector<eng::GameObject*> waiting_;
};

}  // namespace physics_test
