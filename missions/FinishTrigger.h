#pragma once
// The finish line: the player's car entering it wins the level; the line goes a second later.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

class FinishTrigger : public eng::Component {
 public:
  eng::Ref<eng::GameObject> WinPanel;
  eng::Ref<eng::GameObject> HUD_Panel;

  static void describeFields(eng::FieldList<FinishTrigger>& f);

  void onTriggerEnter(eng::Collider& other) override;
  void UnLockLevel();
};
