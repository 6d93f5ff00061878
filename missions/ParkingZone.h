#pragma once
// A parking bay: the player's car entering it wins the level; the bay's cones (Konus) are
// hidden at once and the bay goes a second later.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

class ParkingZone : public eng::Component {
 public:
  eng::Ref<eng::GameObject> WinPanel;
  eng::Ref<eng::GameObject> HUD_Panel;
  eng::Ref<eng::GameObject> Konus;

  static void describeFields(eng::FieldList<ParkingZone>& f);

  void onTriggerEnter(eng::Collider& other) override;
  void UnLockLevel();
};
