#pragma once
// An obstacle: the player's car touching it loses the level (the lose panel shows, the HUD
// and the road's triggers go). The car keeps its controls.
#include "engine/core/Collision.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

class ObjectCollision : public eng::Component {
 public:
  eng::Ref<eng::GameObject> LoserPanel;
  eng::Ref<eng::GameObject> RoadTrigger;
  eng::Ref<eng::GameObject> HUD;

  static void describeFields(eng::FieldList<ObjectCollision>& f);

  void onCollision(const eng::Collision& collision) override;
};
