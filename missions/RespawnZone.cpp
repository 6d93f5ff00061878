/*
 * Moves a player who enters the zone to the respawn point, changing position only.
 */
#include "missions/RespawnZone.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "missions/MissionPanels.h"

void RespawnZone::describeFields(eng::FieldList<RespawnZone>& f) { f.add("RespawnPoint", &RespawnZone::RespawnPoint); }

void RespawnZone::onTriggerEnter(eng::Collider& other) {
  eng::GameObject& entering = other.gameObject();
  // An unset RespawnPoint turns the zone off; this test must precede the log line, which
  // dereferences it.
  if (!missions::isTagged(entering, "Player") || !RespawnPoint) return;
  eng::log::infof("Respawn: the player is put back at \"{}\"", RespawnPoint->name);
  entering.setPosition(RespawnPoint->position());
}
