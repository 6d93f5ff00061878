// Physics cost of cars on a track, per 0.02 s step, against its floor: a bare Bullet world
// with the same bodies (a car-sized box over a ground plane, moving like the cars do) and
// four plain ray tests per car in place of the wheels. Goals: at most 1.5 times the floor,
// and a cost per car that stays flat from 1 to 50 cars.
#include "BenchGame.h"
#include "engine/physics/PlaneCollider.h"
#include "engine/physics/RigidBody.h"
#include "vehicle/VehicleController.h"
#include "vehicle/VehicleManager.h"

#include <btBulletDynamicsCommon.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float kStep = 0.02f;
constexpr float kSpacing = 60.0f;  // metres between cars: each drives its own circle, no crashes
const int kCarCounts[] = {1, 10, 50};

glm::vec3 gridPosition(int i) { return {float(i % 8) * kSpacing, 0.0f, float(i / 8) * kSpacing}; }

// The game's world, with nothing but physics ticking: cars from the test template on the
// track's layer, each driving a steady circle.
struct CarTrack : benchgame::HeadlessGame {
  explicit CarTrack(int cars) : HeadlessGame(physicsOnly()) {
    eng::GameObject& track = engine->scene().createObject("Track");
    track.layer = engine->layers().indexOf("Track");
    track.addComponent<eng::PlaneCollider>();
    auto car = engine->assets().load<eng::Template>("templates/cars/TestCar.json");
    for (int i = 0; i < cars; ++i) {
      veh::VehicleController* c = veh::VehicleManager::spawn(
          *car, gridPosition(i), glm::quat(1, 0, 0, 0), {.registerAsPlayer = false, .canControl = true, .engineRunning = true});
      if (!c) throw std::runtime_error("test car did not spawn");
      c->input = {.throttle = 0.35f, .steer = 0.3f};
    }
    // Whole frames first: components take part in physics steps once they have started.
    for (int i = 0; i < 150; ++i) engine->runFrame(kStep);
    for (auto* c : engine->scene().findAllActive<veh::VehicleController>())
      if (c->rigidBody()->isSleeping() || c->speed() < 20) throw std::runtime_error("a benchmark car is not driving");
  }
  static benchgame::Setup physicsOnly() {
    benchgame::Setup setup;
    setup.systems = benchgame::Setup::Systems::PhysicsOnly;
    return setup;
  }
  void step() {
    engine->scene().runPhysicsStepCallbacks();
    world->stepWorld(kStep);
    world->dispatchContacts();
  }
};

// Bullet alone: the same bodies and four ray tests per car, nothing else.
struct BareBullet {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  btStaticPlaneShape ground{btVector3(0, 1, 0), 0};
  btBoxShape box{btVector3(0.85f, 0.35f, 2.15f)};
  btCollisionObject groundObject;
  std::vector<std::unique_ptr<btCompoundShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;

  explicit BareBullet(int cars) {
    world.setGravity(btVector3(0, -9.81f, 0));
    groundObject.setCollisionShape(&ground);
    world.addCollisionObject(&groundObject);
    for (int i = 0; i < cars; ++i) {
      auto shape = std::make_unique<btCompoundShape>(false, 1);
      shape->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.35f, 0)), &box);
      btVector3 inertia;
      shape->calculateLocalInertia(1200, inertia);
      btRigidBody::btRigidBodyConstructionInfo info(1200, nullptr, shape.get(), inertia);
      glm::vec3 p = gridPosition(i);
      info.m_startWorldTransform.setOrigin(btVector3(p.x, 0.5f, p.z));
      auto body = std::make_unique<btRigidBody>(info);
      body->setActivationState(DISABLE_DEACTIVATION);
      body->setLinearVelocity(btVector3(0, 0, 11));
      world.addRigidBody(body.get());
      shapes.push_back(std::move(shape));
      bodies.push_back(std::move(body));
    }
    for (int i = 0; i < 150; ++i) step();
  }
  ~BareBullet() {
    for (auto& body : bodies) world.removeRigidBody(body.get());
    world.removeCollisionObject(&groundObject);
  }
  void step() {
    static const btVector3 wheels[] = {{-0.8f, -0.06f, 1.35f}, {0.8f, -0.06f, 1.35f}, {-0.8f, -0.06f, -1.3f}, {0.8f, -0.06f, -1.3f}};
    for (auto& body : bodies) {
      const btTransform& pose = body->getWorldTransform();
      float support = 0;
      for (const btVector3& wheel : wheels) {
        btVector3 from = pose * wheel;
        btVector3 to = from - pose.getBasis().getColumn(1) * 0.9f;
        btCollisionWorld::ClosestRayResultCallback ray(from, to);
        world.rayTest(from, to, ray);
        if (ray.hasHit()) support += 0.25f;
      }
      // Hold the box up where the wheels would, and turn it in a circle like the cars.
      body->applyCentralForce(btVector3(0, 1200 * 9.81f * support, 0));
      btVector3 v = body->getLinearVelocity();
      body->setLinearVelocity(btVector3(v.x(), 0, v.z()).rotate(btVector3(0, 1, 0), 0.7f * kStep));
      body->setAngularVelocity(btVector3(0, 0.7f, 0));
    }
    world.stepSimulation(kStep, 0, kStep);
  }
};

void BM_VehiclePhysicsStep(benchmark::State& state) {
  CarTrack track(int(state.range(0)));
  for (auto _ : state) track.step();
  state.counters["cars"] = double(state.range(0));
}
BENCHMARK(BM_VehiclePhysicsStep)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond)->Repetitions(5);

void BM_BareBulletFloor(benchmark::State& state) {
  BareBullet floor(int(state.range(0)));
  for (auto _ : state) floor.step();
  state.counters["cars"] = double(state.range(0));
}
BENCHMARK(BM_BareBulletFloor)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond)->Repetitions(5);

// The fastest of the repetitions: on a shared machine the others measure the neighbours too.
class FastestRunReporter : public benchratio::CollectingReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration) continue;
      std::string name = run.run_name.function_name + "/" + run.run_name.args;
      double time = run.GetAdjustedRealTime();
      if (!fastest.count(name) || time < fastest[name]) fastest[name] = time;
    }
    CollectingReporter::ReportRuns(runs);
  }
  std::map<std::string, double> fastest;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  FastestRunReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto& t = reporter.fastest;  // microseconds per step, fastest of five
  auto perCar = [&](const char* name, int cars) { return t[std::string(name) + "/" + std::to_string(cars)] / cars; };

  std::printf("\n%6s %18s %18s %8s\n", "cars", "game us/car/step", "floor us/car/step", "ratio");
  for (int cars : kCarCounts)
    std::printf("%6d %18.2f %18.2f %8.3f\n", cars, perCar("BM_VehiclePhysicsStep", cars), perCar("BM_BareBulletFloor", cars),
                perCar("BM_VehiclePhysicsStep", cars) / perCar("BM_BareBulletFloor", cars));

  std::vector<benchratio::Goal> goals;
  for (int cars : kCarCounts)
    goals.push_back({"vehicle.physics: " + std::to_string(cars) + " car(s) per step / bare Bullet floor",
                     perCar("BM_VehiclePhysicsStep", cars) / perCar("BM_BareBulletFloor", cars), true, 1.5});
  goals.push_back({"vehicle.physics: cost per car at 50 cars / at 1 car (linear growth)",
                   perCar("BM_VehiclePhysicsStep", 50) / perCar("BM_VehiclePhysicsStep", 1), true, 1.5});
  benchratio::report(goals);
  return 0;
}
