#pragma once
// A pit: the player's car falling in loses the level; every entry of an object tagged "Enemy"
// counts one down, and when the count reaches 0 the level is won. Either way the zone is gone.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

class DeadZone : public eng::Component {
 public:
  eng::Ref<eng::GameObject> WinPanel;
  eng::Ref<eng::GameObject> LosePanel;
  eng::Ref<eng::GameObject> HUD_Panel;
  int CounterEnemyDeath = 0;  // enemies still to be pushed in

  static void describeFields(eng::FieldList<DeadZone>& f);

  void onTriggerEnter(eng::Collider& other) override;
  void UnLockLevel();
};
