#pragma once
// A net below a raised course: the player's car that falls into it is put back on
// RespawnPoint (its rotation and motion unchanged).
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

class RespawnZone : public eng::Component {
 public:
  eng::Ref<eng::GameObject> RespawnPoint;

  static void describeFields(eng::FieldList<RespawnZone>& f);

  void onTriggerEnter(eng::Collider& other) override;
};
