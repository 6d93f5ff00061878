/*
 * Checks how a race reacts to knocks, to trigger volumes and to the placing of the car, calling
 * the collision and trigger callbacks directly instead of steering the car into anything. A case
 * first changes settings, raceManager or extraObjects, because loadRace writes them into the
 * content files and later changes would not reach the engine. A contact case then starts the race,
 * puts known values into the scorer, makes the call and reads back the scorer, the manager or the
 * car's body.
 */
#include "RaceFixture.h"

#include "engine/audio/WavBytes.h"
#include "engine/core/Collision.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "race/Vexa_CheckOutOfBounds.h"
#include "race/Vexa_NoDriftZone.h"
#include "vehicle/WheelCollider.h"

#include <glm/gtc/quaternion.hpp>

namespace racetest {
namespace {

class DriftContact : public RaceFixture {
 protected:
  // Free ride holds the timer at -1, so the race cannot run out of time while a case steps its
  // frames.
  void startRace() {
    raceManager["gameType"] = "FreeRide";
    loadRace();
    runUntilStarted();
  }
  // Both values are non-zero, so a reset shows in each of them.
  void pendingDrift(float points) {
    scorer()->currentDriftPoints = points;
    scorer()->driftingTime = 4.0f;
  }
  // Builds a collision with a single contact. The normal is brought to unit length here, so a case
  // may pass {1, 1, 0}, but not a zero vector. The layer name has to be one that the fixture's
  // project.json declares.
  eng::Collision hit(glm::vec3 relativeVelocity, glm::vec3 normal, const char* layer = "Barrier") {
    eng::Collision c;
    c.relativeVelocity = relativeVelocity;
    c.layer = engine().layers().indexOf(layer);
    eng::ContactPoint contact;
    contact.normal = glm::normalize(normal);
    c.contacts.push_back(contact);
    return c;
  }
  int crashSounds() {
    // The sounds hang under a container on the car; if there is none, that counts as no crash
    // sound.
    eng::GameObject* container = car()->gameObject().find("All Audio Sources");
    if (!container) return 0;
    int count = 0;
    for (auto& child : container->children()) count += child->name == "Crashed SFX" && !child->isDestroyed();
    return count;
  }
  // The name must belong to an object that was in extraObjects at loading and carries a collider,
  // since neither lookup is checked for null.
  eng::Collider& triggerObject(const char* name) {
    return *engine().scene().find(name)->getComponent<eng::Collider>();
  }
};

TEST_F(DriftContact, AKnockCountsByItsStrengthAcrossTheCarsUpAxis) {
  // The fixture sets minimumCollision to 5. The scrape moves at about 30 but has only 4 along its
  // normal, so it stays below. Projected on the slanted normal alone, 16 would still give about
  // 11.3 and count; expecting no reset there demands a further loss for the normal's tilt towards
  // the up axis, which 30 is strong enough to survive.
  struct Case {
    const char* what;
    glm::vec3 velocity, normal;
    const char* layer;
    bool resets;
  } cases[] = {
      {"head-on at exactly the minimum", {0, 0, -5}, {0, 0, 1}, "Barrier", true},
      {"head-on just below it", {0, 0, -4.99f}, {0, 0, 1}, "Barrier", false},
      {"a hard landing counts nothing", {0, -20, 0}, {0, 1, 0}, "Barrier", false},
      {"a fast scrape along a wall counts only its part along the normal", {-4, 0, 30}, {1, 0, 0}, "Barrier", false},
      {"a slanted normal weakens it twice", {-16, 0, 0}, {1, 1, 0}, "Barrier", false},
      {"hard enough through a slanted normal", {-30, 0, 0}, {1, 1, 0}, "Barrier", true},
      {"an ignored layer never counts", {0, 0, -50}, {0, 0, 1}, "Track", false},
  };
  startRace();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Filled again for each case, because a counted knock before it has left both values at zero.
    pendingDrift(50);
    scorer()->onCollision(hit(c.velocity, c.normal, c.layer));
    EXPECT_EQ(scorer()->currentDriftPoints, c.resets ? 0.0f : 50.0f);
    EXPECT_EQ(scorer()->driftingTime, c.resets ? 0.0f : 4.0f);
  }
}

TEST_F(DriftContact, KnocksChangeNothingWhenTheSettingsSaySo) {
  settings["resetDriftPointsAfterCollision"] = false;
  startRace();
  pendingDrift(50);
  // 80 is far above the minimum of 5, so only the setting can be what keeps the points.
  scorer()->onCollision(hit({0, 0, -80}, {0, 0, 1}));
  EXPECT_EQ(scorer()->currentDriftPoints, 50.0f);
}

TEST_F(DriftContact, ACountedKnockKeepsTheBankedScoreAndSoundsOnlyWhenMoreThanTenPointsAreLost) {
  write("sounds/crash.wav", testwav::steadyClip(0.1f, 44100, 0));  // a crash clip that only has to exist
  // The fixture leaves this list empty; the sound counts below need a clip in it.
  settings["crashedAudioClips"] = {"sounds/crash.wav"};
  startRace();
  scorer()->totalDriftPoints = 300;
  scorer()->currentCoins = 30;
  // Exactly ten points are lost without a sound, while the 10.5 further down are enough for one.
  pendingDrift(10);
  scorer()->onCollision(hit({0, 0, -10}, {0, 0, 1}));
  EXPECT_EQ(scorer()->currentDriftPoints, 0.0f);
  EXPECT_EQ(crashSounds(), 0);
  pendingDrift(10.5f);
  scorer()->onCollision(hit({0, 0, -10}, {0, 0, 1}));
  EXPECT_EQ(crashSounds(), 1);
  EXPECT_EQ(scorer()->totalDriftPoints, 300.0f);
  EXPECT_EQ(scorer()->currentCoins, 30);
  // currentMP is read after a frame has run, whereas the points above are already zero when the
  // callback returns.
  frames(1);
  EXPECT_EQ(scorer()->currentMP, 1);
}

TEST_F(DriftContact, AZoneRaisesTheMinimumSpeedUntilTheCarLeavesAnyVolume) {
  raceManager["speedLimit"] = 35;
  // Builds a trigger volume at y = -50, far below the car, so that the only enter and exit calls
  // are the ones made by hand. A null extra gives a plain volume without a zone component.
  auto trigger = [](const char* name, nlohmann::json extra) {
    nlohmann::json components = {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {4, 4, 4}}}};
    if (!extra.is_null()) components.push_back(extra);
    return nlohmann::json{{"name", name}, {"layer", "Trigger"}, {"position", {0, -50, 0}}, {"components", components}};
  };
  extraObjects.push_back(trigger("Zone", {{"type", "Vexa_NoDriftZone"}}));
  extraObjects.push_back(trigger("FastZone", {{"type", "Vexa_NoDriftZone"}, {"speedLimit", 120}}));
  extraObjects.push_back(trigger("Gate", nullptr));
  startRace();
  // Tells whether one frame of scripted drifting at this speed earns points. The drifting time
  // starts at 3.5, past the fixture's driftTime of 3, so the speed is left to decide: 40 passes a
  // minimum of 35 and fails one of 70.
  auto scores = [&](float kmh) {
    scorer()->currentDriftPoints = 0;
    scorer()->driftingTime = 3.5f;
    scorer()->scriptedSpeed = kmh;
    scorer()->scriptedDrifting = true;
    frames(1);
    return scorer()->currentDriftPoints > 0;
  };
  EXPECT_TRUE(scores(40));
  scorer()->onTriggerEnter(triggerObject("Zone"));
  EXPECT_EQ(race()->speedLimit, 70.0f);
  EXPECT_FALSE(scores(40));
  // Reads what the last call of scores left behind, so no other call may come between them.
  EXPECT_LT(scorer()->driftingTime, 3.5f) << "the timer decays inside the zone";
  scorer()->onTriggerEnter(triggerObject("Gate"));
  EXPECT_EQ(race()->speedLimit, 70.0f) << "entering a plain volume changes nothing";
  // The car has not left Zone at this point. Leaving Gate alone brings back 35, so overlapping
  // volumes are not counted.
  scorer()->onTriggerExit(triggerObject("Gate"));
  EXPECT_EQ(race()->speedLimit, 35.0f) << "leaving any volume restores the scene's minimum";
  EXPECT_TRUE(scores(40));
  scorer()->onTriggerEnter(triggerObject("FastZone"));
  EXPECT_EQ(race()->speedLimit, 120.0f);
  scorer()->onTriggerExit(triggerObject("FastZone"));
  EXPECT_EQ(race()->speedLimit, 35.0f);
}

TEST_F(DriftContact, OutOfBoundsPutsOnlyThePlayersCarBackAtRestOnTheSpawnPoint) {
  extraObjects.push_back({{"name", "Edge"},
                          {"layer", "Trigger"},
                          {"position", {0, -50, 0}},
                          {"components", {{{"type", "BoxCollider"}, {"isTrigger", true}}, {{"type", "Vexa_CheckOutOfBounds"}}}}});
  extraObjects.push_back({{"name", "Off"},
                          {"layer", "Trigger"},
                          {"position", {0, -60, 0}},
                          {"components",
                           {{{"type", "BoxCollider"}, {"isTrigger", true}}, {{"type", "Vexa_CheckOutOfBounds"}, {"reposition", false}}}}});
  startRace();
  eng::GameObject& carObject = car()->gameObject();
  auto* body = carObject.getComponent<eng::RigidBody>();
  auto* carCollider = carObject.getComponent<eng::BoxCollider>();
  // Gives the car a place, a turn and speeds that all differ from rest on the spawn point, so that
  // a reset shows.
  auto wander = [&] {
    carObject.setPositionAndRotation({40, 3, 70}, glm::angleAxis(1.0f, glm::vec3(0, 1, 0)));
    body->setVelocity({10, 0, 5});
    body->setAngularVelocity({0, 2, 0});
  };
  auto* edge = engine().scene().find("Edge")->getComponent<Vexa_CheckOutOfBounds>();
  auto* off = engine().scene().find("Off")->getComponent<Vexa_CheckOutOfBounds>();
  scorer()->currentDriftPoints = 80;

  wander();
  // The volume with reposition off goes first, while the car is still away from the spawn point
  // and a wrong move would be seen.
  off->onTriggerEnter(*carCollider);
  EXPECT_EQ(carObject.position(), glm::vec3(40, 3, 70)) << "reposition off";
  edge->onTriggerEnter(*carCollider);
  EXPECT_EQ(carObject.position(), engine().scene().find("Spawn")->position());
  EXPECT_EQ(body->velocity(), glm::vec3(0.0f));
  EXPECT_EQ(body->angularVelocity(), glm::vec3(0.0f));
  EXPECT_EQ(scorer()->currentDriftPoints, 80.0f) << "the drift goes on";

  wander();
  // The tag is the only difference from the call that did move the car.
  carObject.tag = "Untagged";
  edge->onTriggerEnter(*carCollider);
  EXPECT_EQ(carObject.position(), glm::vec3(40, 3, 70)) << "not the player's car";
}

TEST_F(DriftContact, TheScorerAddsAFixedDriftAssisterAheadOfTheCar) {
  loadRace();
  frames(1);
  eng::GameObject* assister = car()->gameObject().find("Drift Assister");
  ASSERT_NE(assister, nullptr);
  EXPECT_EQ(assister->layer, engine().layers().indexOf("Vexa_DriftAssister"));
  EXPECT_EQ(assister->localPosition(), glm::vec3(0, 0.5f, 3));
  auto* box = assister->getComponent<eng::BoxCollider>();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->size, glm::vec3(2, 0.5f, 0.5f));
  // The box is solid, and its layer ignores Vehicle in the fixture's project.json, which keeps it
  // from colliding with the car that carries it.
  EXPECT_FALSE(box->isTrigger);
  for (veh::WheelCollider* wheel : car()->wheels()) EXPECT_EQ(wheel->forceAppPointDistance, 0.15f);
}

TEST_F(DriftContact, TheCarIsSettledOnTheGroundBelowItsFirstWheel) {
  // The plane lies 3 below the spawn point, and the test car has gravity switched off, so its
  // height after one frame comes from being placed there and not from falling.
  extraObjects.push_back({{"name", "Ground"}, {"position", {0, -2, 0}}, {"components", {{{"type", "PlaneCollider"}}}}});
  loadRace();
  frames(1);
  // Wheels sit level with the car's origin: ground + radius + half the suspension travel.
  auto* wheel = car()->wheels().front();
  EXPECT_NEAR(car()->gameObject().position().y, -2.0f + wheel->radius + wheel->suspensionDistance * 0.5f, 1e-4f);
}

TEST_F(DriftContact, TheScorersSpeedIsSignedAlongTheCarsNose) {
  startRace();
  auto* body = car()->gameObject().getComponent<eng::RigidBody>();
  body->setVelocity({0, 0, -10});
  frames(2);
  // 10 m/s is 36 km/h. scriptedSpeed stays 0 here, so this field follows the body and not the
  // scripted reading; the car's own speed stays positive in reverse.
  EXPECT_NEAR(scorer()->speed, -36.0f, 0.5f);
  EXPECT_GT(car()->speed(), 0.0f);
  body->setVelocity({0, 0, 10});
  frames(2);
  EXPECT_NEAR(scorer()->speed, 36.0f, 0.5f);
}

}  // namespace
}  // namespace racetest
