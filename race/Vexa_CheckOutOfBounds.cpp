/*
 * Sends a car tagged "Player" back to the race's spawn point, clearing its linear and angular
 * velocity first so that it does not carry its motion there.
 */
#include "race/Vexa_CheckOutOfBounds.h"

#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "race/Vexa_GameplayManager.h"

void Vexa_CheckOutOfBounds::describeFields(eng::FieldList<Vexa_CheckOutOfBounds>& f) {
  f.add("reposition", &Vexa_CheckOutOfBounds::reposition);
}

void Vexa_CheckOutOfBounds::onTriggerEnter(eng::Collider& other) {
  // The collider may belong to a part of the car; the tag and the move concern its root.
  eng::GameObject* car = other.gameObject().root();
  if (car->tag != "Player" || !reposition) return;
  if (auto* body = car->getComponent<eng::RigidBody>()) {
    body->setVelocity(glm::vec3(0.0f));
    body->setAngularVelocity(glm::vec3(0.0f));
  }
  Vexa_GameplayManager* race = Vexa_GameplayManager::Instance();
  if (!race || !race->spawnPoint) return;
  car->setPositionAndRotation(race->spawnPoint->position(), race->spawnPoint->rotation());
}
