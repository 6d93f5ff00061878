// Every car in the shop against a barrier of the day track, as a player crashes into one:
// a side hit a player would call a knock keeps all four wheels and a real crash tears one off;
// nose first at the car's top speed it stops at the barrier, never inside or beyond it; and a
// car sliding sideways into it stays on its wheels on the track side.
#include "game/GameFixture.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PlaneCollider.h"
#include "engine/physics/RigidBody.h"
#include "vehicle/VehicleController.h"
#include "vehicle/VehicleDamage.h"
#include "vehicle/VehicleManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float kFrame = 0.02f;

nlohmann::json readJson(const std::string& relative) {
  std::ifstream in(std::string(DRIFT_SOURCE_DIR "/assets/") + relative);
  return nlohmann::json::parse(in);
}

std::vector<std::string> shopCars() {
  std::vector<std::string> cars;
  const nlohmann::json shop = readJson("data/PlayerCars.json");
  for (const auto& entry : shop["playerCars"]) cars.push_back(entry["car"]);
  return cars;
}

// The day track's first outer barrier: its collider as the track has it.
struct Barrier {
  glm::vec3 size{0.6f, 1.0f, 70.0f};
  float centreY = 0.5f;
  std::string layer = "Barrier";
};
Barrier dayTrackBarrier() {
  Barrier b;
  const nlohmann::json track = readJson("scenes/DayTrack.json");
  for (const auto& object : track["objects"])
    if (object["name"] == "Barriers")
      for (const auto& child : object["children"])
        if (child["name"] == "Outer00") {
          for (const auto& c : child["components"])
            if (c["type"] == "BoxCollider") b.size = {c["size"][0], c["size"][1], c["size"][2]};
          b.centreY = child["position"][1];
          b.layer = child.value("layer", b.layer);
        }
  return b;
}

class BarrierCrash : public gametest::GameTest {
 protected:
  // Ground, and the barrier with its track-side face on the plane x = 0 (the track at x < 0).
  void buildTrack() {
    eng::Scene& scene = engine_->scene();
    eng::GameObject& ground = scene.createObject("Ground");
    ground.layer = engine_->layers().indexOf("Track");
    ground.addComponent<eng::PlaneCollider>();
    barrier_ = dayTrackBarrier();
    eng::GameObject& wall = scene.createObject("Barrier");
    wall.setActive(false);
    wall.layer = engine_->layers().indexOf(barrier_.layer);
    wall.setLocalPosition({barrier_.size.x / 2, barrier_.centreY, 0});
    wall.addComponent<eng::BoxCollider>().size = barrier_.size;
    wall.setActive(true);
  }

  // The car settles with its side (yaw 0) or nose (yaw 90) 0.4 m from the barrier, then is sent
  // at it at the speed and left to itself.
  veh::VehicleController& crash(const std::string& carTemplate, float yawDegrees, float kmh) {
    buildTrack();
    auto car = engine_->assets().load<eng::Template>(carTemplate);
    const float halfExtent = yawDegrees == 0 ? 1.0f : 2.4f;
    glm::quat rotation = glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0));
    veh::VehicleController* controller = veh::VehicleManager::spawn(
        *car, {-halfExtent - 0.4f, 0, 0}, rotation, {.registerAsPlayer = true, .canControl = true, .engineRunning = true});
    if (!controller) throw std::runtime_error(carTemplate + " did not spawn");
    run(1.0f);
    controller->rigidBody()->setVelocity({kmh / 3.6f, 0, 0});
    run(2.0f);
    return *controller;
  }

  void emptyScene() { engine_->replaceScene(nlohmann::json{{"objects", nlohmann::json::array()}}, "crash.json", "Crash", 0); }

  void run(float seconds) {
    for (int i = 0; i < int(seconds / kFrame + 0.5f); ++i) engine_->runFrame(kFrame);
  }

  // How far the car's collision box reaches past the barrier's track-side face (x = 0).
  static float reachPastFace(veh::VehicleController& car) {
    auto* box = car.gameObject().getComponent<eng::BoxCollider>();
    float reach = -1e9f;
    for (int corner = 0; corner < 8; ++corner) {
      glm::vec3 local = box->center + box->size * 0.5f *
                                          glm::vec3(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1);
      reach = std::max(reach, car.gameObject().transformPoint(local).x);
    }
    return reach;
  }

  Barrier barrier_;
};

TEST_F(BarrierCrash, OnlyAHardSideHitTearsOffAWheel) {
  struct Case {
    float kmh;
    bool losesWheel;
  };
  const Case cases[] = {{30, false}, {40, false}, {80, true}};
  ASSERT_GE(shopCars().size(), 4u);
  for (const std::string& car : shopCars())
    for (const Case& c : cases) {
      SCOPED_TRACE(car + " sideways at " + std::to_string(int(c.kmh)) + " km/h");
      emptyScene();
      veh::VehicleController& crashed = crash(car, 0, c.kmh);
      EXPECT_EQ(crashed.isStabilityBroken(), c.losesWheel) << "damage " << crashed.damage()->totalDamage() << " at x " << crashed.gameObject().position().x;
      // A slide into the barrier leaves the car on its wheels, not on or over the barrier.
      EXPECT_GT(crashed.gameObject().up().y, 0.8f);
      EXPECT_LT(reachPastFace(crashed), 0.05f);
    }
}

TEST_F(BarrierCrash, NoseFirstAtTopSpeedTheCarStopsAtTheBarrier) {
  for (const std::string& car : shopCars()) {
    SCOPED_TRACE(car);
    emptyScene();
    veh::VehicleController& crashed = crash(car, 90, 1.0f);  // placed first, then thrown below
    const float topSpeed = crashed.maxSpeed;
    crashed.rigidBody()->setVelocity({topSpeed / 3.6f, 0, 0});
    float deepest = -1e9f;
    for (int i = 0; i < 100; ++i) {
      engine_->runFrame(kFrame);
      deepest = std::max(deepest, reachPastFace(crashed));
    }
    EXPECT_LT(reachPastFace(crashed), 0.05f) << "top speed " << topSpeed << " km/h";
    EXPECT_LT(deepest, barrier_.size.x * 0.5f) << "went through at " << topSpeed << " km/h";
  }
}

}  // namespace
