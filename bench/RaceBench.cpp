// The day race headless with the autopilot at the wheel, against floors measured in the same run:
//  - the whole race as a player's machine runs it: the real executable, start-up included, from
//    launch to exit; its game time over its wall time at least 1000 (times faster than real time);
//  - a frame of the running race (1/60 s, with every bit of game logic, the autopilot's too)
//    within 1.25 times a bare Bullet world doing the same physics: the same track colliders and
//    car bodies, each body moved through the race's own poses, with the wheels' four ray tests,
//    stepped by Bullet's own 50 Hz clock at the same 1/60 s frames; the same with the Coupe fully
//    kitted (every upgrade and part the shop sells stored for it);
//  - ten autopilot cars in one world cost at most 1.1 times as much per car as one.
#include "BenchGame.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "profile/Vexa_PlayerCars.h"
#include "vehicle/PathGeometry.h"
#include "vehicle/VehicleController.h"
#include "vehicle/VehicleManager.h"
#include "vehicle/WaypointPath.h"
#include "vehicle/WheelCollider.h"

#include <btBulletDynamicsCommon.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

using benchgame::kFrame;

// The game as the headless executable runs it, with the autopilot switched on.
struct HeadlessGame : benchgame::HeadlessGame {
  HeadlessGame() : benchgame::HeadlessGame(benchgame::autopilotDriving()) {}
  eng::PhysicsWorld& physics() { return systems->physics(); }
};

// The Coupe chosen, with every part stored for it.
void kitTheCoupe(HeadlessGame& game) {
  const Vexa_PlayerCars* cars = Vexa_PlayerCars::Instance();
  if (!cars) throw std::runtime_error("no PlayerCars asset");
  for (std::size_t i = 0; i < cars->playerCars.size(); ++i)
    if (cars->playerCars[i].car && cars->playerCars[i].car->name == "Coupe") game.prefs.setInt("SelectedPlayerCarIndex", int(i));
  for (const char* key : {"CoupeEngineLevel", "CoupeHandlingLevel", "CoupeBrakeLevel"}) game.prefs.setInt(key, 5);
  game.prefs.setInt("CoupeSelectedSpoiler", 0);
  game.prefs.setInt("CoupeSelectedWheel", 2);
  game.prefs.setInt("CoupeSelectedNeon", 1);
  game.prefs.setInt("CoupeSelectedSiren", 0);
  for (const char* slot : {"CoupeDoorLeft", "CoupeDoorRight", "CoupeBonnet"}) game.prefs.setInt(slot, 2);
}

// Every frame benchmark starts five seconds into the race and runs the same number of frames.
constexpr int kRaceFrames = 3000;

void startedRace(HeadlessGame& game, bool kitted) {
  if (kitted) kitTheCoupe(game);
  game.loadDayTrack();
  game.runUntilStarted();
  for (int i = 0; i < 300; ++i) game.engine->runFrame(kFrame);
}

// --- the floor: Bullet alone ----------------------------------------------------------------------

struct BodyState {
  btTransform pose;
  btVector3 velocity, spin;
};

// A wheel's ray as the wheel casts it, in its body's frame: from a radius above the top of
// travel, down through the travel and the tyre.
struct WheelRay {
  btVector3 mount, up;
  float lift, length;
};

// The race's Bullet objects copied into a plain world: the static colliders (not the trigger
// volumes, which are game logic) and each car body with its shape, mass and damping. Each step
// puts every body where the race had it at that step, casts its wheels' rays past itself, and
// lets Bullet collide and integrate it.
class BareBulletRace {
 public:
  // The race's poses are taken from `game` over kRaceFrames frames, then the world is built
  // from what its Bullet world holds.
  explicit BareBulletRace(HeadlessGame& game) {
    world_.setGravity(btVector3(0, -9.81f, 0));
    copyWorld(game);
    recordRace(game);
    world_.setInternalTickCallback(&BareBulletRace::beforeStep, this, true);
  }
  ~BareBulletRace() {
    for (auto& car : cars_) world_.removeRigidBody(car.body.get());
    for (auto& object : statics_) world_.removeCollisionObject(object.get());
  }
  void frame() { world_.stepSimulation(kFrame, 4, eng::Time::kFixedDeltaTime); }
  int steps() const { return int(states_.size()); }

 private:
  struct Car {
    const btRigidBody* source;
    std::unique_ptr<btRigidBody> body;
    std::vector<WheelRay> wheels;
  };

  struct RayPastBody : btCollisionWorld::ClosestRayResultCallback {
    RayPastBody(const btVector3& from, const btVector3& to, const btCollisionObject* self)
        : ClosestRayResultCallback(from, to), self(self) {
      m_collisionFilterMask = -1;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return proxy->m_clientObject != self && ClosestRayResultCallback::needsCollision(proxy);
    }
    const btCollisionObject* self;
  };

  void copyWorld(HeadlessGame& game) {
    btDiscreteDynamicsWorld& race = game.physics().bullet();
    for (int i = 0; i < race.getNumCollisionObjects(); ++i) {
      const btCollisionObject* object = race.getCollisionObjectArray()[i];
      if (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) continue;  // a trigger
      // Which layers meet which is the broadphase's filter, in the plain world as in the game's.
      const btBroadphaseProxy& proxy = *object->getBroadphaseHandle();
      const btRigidBody* body = btRigidBody::upcast(object);
      if (body && body->getInvMass() > 0) {
        addCar(*body, proxy.m_collisionFilterGroup, proxy.m_collisionFilterMask);
        continue;
      }
      auto copy = std::make_unique<btCollisionObject>();
      copy->setCollisionShape(const_cast<btCollisionShape*>(object->getCollisionShape()));
      copy->setWorldTransform(object->getWorldTransform());
      copy->setFriction(object->getFriction());
      copy->setCollisionFlags(object->getCollisionFlags());
      copy->setActivationState(object->getActivationState());
      world_.addCollisionObject(copy.get(), proxy.m_collisionFilterGroup, proxy.m_collisionFilterMask);
      statics_.push_back(std::move(copy));
    }
    for (auto* car : game.engine->scene().findAllActive<veh::VehicleController>()) addWheels(*car);
    if (cars_.empty()) throw std::runtime_error("no car body in the race's world");
  }

  void addCar(const btRigidBody& source, int group, int mask) {
    btRigidBody::btRigidBodyConstructionInfo info(btScalar(1) / source.getInvMass(), nullptr,
                                                 const_cast<btCollisionShape*>(source.getCollisionShape()),
                                                 source.getLocalInertia());
    info.m_startWorldTransform = source.getWorldTransform();
    info.m_linearDamping = source.getLinearDamping();
    info.m_angularDamping = source.getAngularDamping();
    info.m_friction = source.getFriction();
    auto body = std::make_unique<btRigidBody>(info);
    body->setActivationState(source.getActivationState());
    world_.addRigidBody(body.get(), group, mask);
    cars_.push_back({&source, std::move(body), {}});
  }

  void addWheels(veh::VehicleController& controller) {
    const btRigidBody* source = controller.rigidBody() ? controller.rigidBody()->bulletBody() : nullptr;
    for (Car& car : cars_) {
      if (car.source != source) continue;
      const eng::GameObject& object = controller.gameObject();
      const glm::quat toBody = glm::conjugate(object.rotation());
      for (veh::WheelCollider* wheel : controller.wheels()) {
        if (!wheel) continue;
        glm::vec3 mount = toBody * (wheel->gameObject().position() - object.position());
        glm::vec3 up = toBody * wheel->gameObject().up();
        car.wheels.push_back({btVector3(mount.x, mount.y, mount.z), btVector3(up.x, up.y, up.z), wheel->radius,
                              2 * wheel->radius + wheel->suspensionDistance});
      }
    }
  }

  // The pose of every car body at each physics step of kRaceFrames frames of the race.
  void recordRace(HeadlessGame& game) {
    std::size_t stepsSeen = game.physics().stepCount();
    auto record = [&] {
      std::vector<BodyState> now;
      for (const Car& car : cars_)
        now.push_back({car.source->getWorldTransform(), car.source->getLinearVelocity(), car.source->getAngularVelocity()});
      states_.push_back(std::move(now));
    };
    record();
    for (int i = 0; i < kRaceFrames; ++i) {
      game.engine->runFrame(kFrame);
      for (; stepsSeen < game.physics().stepCount(); ++stepsSeen) record();
    }
  }

  static void beforeStep(btDynamicsWorld* world, btScalar) {
    auto& self = *static_cast<BareBulletRace*>(world->getWorldUserInfo());
    const std::vector<BodyState>& states = self.states_[std::size_t(self.step_++) % self.states_.size()];
    for (std::size_t i = 0; i < self.cars_.size(); ++i) self.place(self.cars_[i], states[i]);
  }

  void place(Car& car, const BodyState& state) {
    btRigidBody& body = *car.body;
    body.setWorldTransform(state.pose);
    body.setInterpolationWorldTransform(state.pose);
    body.setLinearVelocity(state.velocity);
    body.setAngularVelocity(state.spin);
    const btMatrix3x3& turn = state.pose.getBasis();
    float support = 0;
    for (const WheelRay& wheel : car.wheels) {
      btVector3 up = turn * wheel.up;
      btVector3 from = state.pose * wheel.mount + up * wheel.lift;
      btVector3 to = from - up * wheel.length;
      RayPastBody ray(from, to, &body);
      world_.rayTest(from, to, ray);
      if (ray.hasHit()) support += 0.25f;
    }
    body.applyCentralForce(btVector3(0, support * 9.81f / body.getInvMass(), 0));
  }

  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_{&configuration_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};
  std::vector<std::unique_ptr<btCollisionObject>> statics_;
  std::vector<Car> cars_;
  std::vector<std::vector<BodyState>> states_;
  int step_ = 0;
};

// --- the race frame against its floor -------------------------------------------------------------

void BM_RaceFrame(benchmark::State& state) {
  HeadlessGame game;
  startedRace(game, state.range(0) != 0);
  for (auto _ : state) game.engine->runFrame(kFrame);
}

void BM_BareBulletFloor(benchmark::State& state) {
  HeadlessGame game;
  startedRace(game, state.range(0) != 0);
  BareBulletRace floor(game);
  for (auto _ : state) floor.frame();
  state.counters["physicsStepsRecorded"] = floor.steps();
}

// Seven repetitions each, of which the fastest counts: a run of 3,000 frames is short enough
// for a busy neighbour to spoil all of three. Argument 1: the kitted Coupe.
BENCHMARK(BM_RaceFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(kRaceFrames)->Repetitions(7);
BENCHMARK(BM_BareBulletFloor)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(kRaceFrames)->Repetitions(7);

// --- ten cars in one world ------------------------------------------------------------------------

constexpr float kCarGap = 30.0f;  // metres of the line between one car and the next

// The player's car and `extra` more of the same kind, spread along the line ahead of it, each
// with its own autopilot.
void addAutopilotCars(HeadlessGame& game, int extra) {
  veh::VehicleController* player = veh::VehicleManager::activePlayerVehicle();
  veh::WaypointPath* line = game.engine->scene().findFirstActive<veh::WaypointPath>();
  if (!player || !line) throw std::runtime_error("the day track has no player car or no line");
  const Vexa_PlayerCars* cars = Vexa_PlayerCars::Instance();
  const eng::Template& car = *cars->playerCars.at(0).car;
  veh::PathGeometry path;
  path.build(line->points(), line->closedLoop);
  float start = path.project(player->gameObject().position());
  for (int i = 1; i <= extra; ++i) {
    float s = start + kCarGap * float(i);
    glm::vec3 along = path.tangentAt(s);
    glm::quat heading = glm::angleAxis(std::atan2(along.x, along.z), glm::vec3(0, 1, 0));
    veh::VehicleController* other = veh::VehicleManager::spawn(car, path.pointAt(s) + glm::vec3(0, 0.5f, 0), heading,
                                                               {.registerAsPlayer = false, .canControl = true, .engineRunning = true});
    if (!other) throw std::runtime_error("a car did not spawn");
    other->gameObject().addComponent<veh::Autopilot>();
  }
}

// A physics step of the race (every car's step callbacks, the autopilots' among them, the
// world step and its contacts) with 1 or 10 cars: the work a car adds, without the frame's
// fixed share (HUD, menus) that more cars would dilute.
void BM_CarsInOneWorld(benchmark::State& state) {
  const int cars = int(state.range(0));
  HeadlessGame game;
  game.loadDayTrack();
  game.runUntilStarted();
  addAutopilotCars(game, cars - 1);
  for (int i = 0; i < 300; ++i) game.engine->runFrame(eng::Time::kFixedDeltaTime);
  auto all = game.engine->scene().findAllActive<veh::VehicleController>();
  if (int(all.size()) != cars) throw std::runtime_error("the race has " + std::to_string(all.size()) + " cars");
  for (auto* car : all)
    if (car->speed() < 20) throw std::runtime_error("a benchmark car is not driving");
  eng::Time& time = game.engine->time();
  for (auto _ : state) {
    time.setInPhysicsStep(true);
    game.engine->scene().runPhysicsStepCallbacks();
    game.physics().stepWorld(eng::Time::kFixedDeltaTime);
    game.physics().dispatchContacts();
    time.setInPhysicsStep(false);
  }
  state.counters["cars"] = cars;
}
BENCHMARK(BM_CarsInOneWorld)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond)->Iterations(2500)->Repetitions(7);

// --- the whole race, as a process -----------------------------------------------------------------

// The game time of a whole day race, from its first frame to its finish.
double raceGameSeconds() {
  HeadlessGame game;
  game.loadDayTrack();
  game.runToTheFinish();
  return game.engine->time().time();
}

void runRaceProcess(const std::string& scene) {
  std::filesystem::path profile = std::filesystem::temp_directory_path() / ("race-bench-" + std::to_string(::getpid()));
  std::filesystem::remove_all(profile);
  std::string assets = benchgame::assetsRoot();
  std::string profileArg = profile.string();
  const char* argv[] = {DRIFT_EXECUTABLE, "--headless", "--autopilot", "--scene", scene.c_str(), "--profile",
                        profileArg.c_str(), "--assets", assets.c_str(), nullptr};
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, argv[0], &files, nullptr, const_cast<char* const*>(argv), environ);
  posix_spawn_file_actions_destroy(&files);
  int status = 0;
  if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error(std::string("the race process failed: ") + DRIFT_EXECUTABLE);
  std::filesystem::remove_all(profile);
}

void BM_WholeRaceProcess(benchmark::State& state) {
  std::string scene;
  {
    HeadlessGame game;
    scene = std::to_string(game.sceneIndex("DayTrack"));
  }
  for (auto _ : state) runRaceProcess(scene);
}
BENCHMARK(BM_WholeRaceProcess)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
  // The repetitions of the benchmarks take turns, so that a frame and the floor it is compared
  // with meet the same state of the machine.
  benchgame::initializeInterleaved(argc, argv);
  benchgame::FastestRunReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto& t = reporter.fastest;
  const double raceSeconds = raceGameSeconds();
  std::printf("\nday race: %.2f s of game time; whole process fastest %.1f ms\n", raceSeconds, t["BM_WholeRaceProcess"]);
  benchratio::report({
      {"race.process: game time of a whole day race / wall time of the executable running it",
       raceSeconds / (t["BM_WholeRaceProcess"] / 1000.0), false, 1000.0},
      {"race.frame: running race frame / bare Bullet world doing its physics", t["BM_RaceFrame/0"] / t["BM_BareBulletFloor/0"],
       true, 1.25},
      {"race.frame.kitted: running race frame, kitted Coupe / its bare Bullet world",
       t["BM_RaceFrame/1"] / t["BM_BareBulletFloor/1"], true, 1.25},
      {"race.cars: physics step per car with 10 autopilot cars / with 1",
       (t["BM_CarsInOneWorld/10"] / 10.0) / t["BM_CarsInOneWorld/1"], true, 1.1},
  });
  return 0;
}
