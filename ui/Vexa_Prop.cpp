/*
 * Puts the RigidBody on its object to sleep once, at start, or logs an error without one.
 */
#include "ui/Vexa_Prop.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

void Vexa_Prop::onStart() {
  rigid.reset(gameObject().getComponent<eng::RigidBody>());
  if (!rigid) {
    eng::log::errorf("Vexa_Prop on \"{}\": no RigidBody on the object to put to sleep", gameObject().path());
    return;
  }
  rigid->sleep();
}
