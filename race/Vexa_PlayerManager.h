#pragma once
// The drift scorer on every car. Each frame it decides whether the car slides fast enough to
// score, grows or decays the drift timer, accrues pending points once a drift has lasted the
// settings' drift time, banks them (points and coins) when the drift dies away, and steps the
// multiplier as the pending points grow. A hard knock throws the pending drift away. It only
// scores where a race manager exists and the car is under the player's control, so the
// showroom copies of a car carry it harmlessly.
#include "engine/core/Event.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "race/DriftLog.h"

#include <functional>

namespace veh {
class VehicleController;
}
class Vexa_Settings;
class Vexa_ModApplier;
class Vexa_GameplayManager;

class Vexa_PlayerManager : public eng::Component {
 public:
  using onDriftScoreAchieved = std::function<void(Vexa_PlayerManager* Player)>;
  // Raised each time a drift is banked, with the scorer that banked it.
  static eng::Event<Vexa_PlayerManager*> OnDriftScoreAchieved;

  float totalDriftPoints = 0;    // banked in this race
  float currentDriftPoints = 0;  // pending: the drift under way
  int currentCoins = 0;          // banked in this race, paid into the wallet at the finish
  int currentMP = 1;             // multiplier of the drift under way
  float driftingTime = 0;        // seconds, kept between 0 and driftTime + 1.5
  bool canScore = true;
  float speed = 0;               // km/h along the car's nose, negative when reversing
  DriftLog driftLog;             // every drift of this race, banked or thrown away

  veh::VehicleController* carController();
  // The car's access point to its upgrade managers (the garage paints and upgrades through it).
  Vexa_ModApplier* modApplier();
  float totalPoints() const { return totalDriftPoints + currentDriftPoints; }

  // The multiplier a drift of this many pending points has, given the one it had so far.
  static int multiplierFor(float pendingPoints, int previous);

  // Throws the drift under way away, as a hard knock does (the timer and pending points to 0).
  void throwDriftAway(DriftEnd why);
  // The finish took the pending points into the result and paid these coins for them.
  void recordFinish(float pendingPoints, int coinsPaid);

  void onCreated() override;
  void onEnabled() override;
  void onUpdate() override;
  void onPhysicsStep() override;
  void onCollision(const eng::Collision& collision) override;
  void onTriggerEnter(eng::Collider& other) override;
  void onTriggerExit(eng::Collider& other) override;

 protected:
  // What the scorer reads of the car each frame. A test car overrides it to script a drift
  // exactly; everywhere else it is the vehicle controller's state.
  struct CarReadings {
    bool controlled = false;
    float speed = 0;  // km/h, never negative
    bool drifting = false;
    float slipAngle = 0;  // degrees, the rear wheels' mean slip angle, its magnitude
  };
  virtual bool readCar(CarReadings& readings);

 private:
  void moveWheelForcePoints();
  void createDriftAssister();
  void CheckGroundGap();
  void scoreFrame(const CarReadings& car, const Vexa_GameplayManager& race, const Vexa_Settings& settings, float dt);
  void bankDrift(float raceTime);
  float raceTime() const;
  static float raceTime(const Vexa_GameplayManager* race);
  void playCrashSound(const Vexa_Settings& settings);

  eng::Ref<veh::VehicleController> _carController;
  eng::Ref<Vexa_ModApplier> _modApplier;
};
