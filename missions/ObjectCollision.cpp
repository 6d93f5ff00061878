#include "missions/ObjectCollision.h"

#include "engine/core/Log.h"
#include "missions/MissionPanels.h"

void ObjectCollision::describeFields(eng::FieldList<ObjectCollision>& f) {
  f.add("LoserPanel", &ObjectCollision::LoserPanel)
      .add("RoadTrigger", &ObjectCollision::RoadTrigger)
      .add("HUD", &ObjectCollision::HUD);
}

void ObjectCollision::onCollision(const eng::Collision& collision) {
  // The other side's object is the one carrying its rigid body: a car's body, not a wheel.
  if (!collision.gameObject || !missions::isTagged(*collision.gameObject, "Player")) return;
  eng::log::infof("Mission lost: the player hit \"{}\"", gameObject().name);
  missions::setActive(LoserPanel, true);
  missions::setActive(RoadTrigger, false);
  missions::setActive(HUD, false);
}
