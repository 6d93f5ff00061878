#pragma once
// A trigger volume beyond the track's edge: the player's car that drives into it is put back,
// at rest, on the race's spawn point. The drift under way and the race timer carry on.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

class Vexa_CheckOutOfBounds : public eng::Component {
 public:
  bool reposition = true;

  static void describeFields(eng::FieldList<Vexa_CheckOutOfBounds>& f);

  void onTriggerEnter(eng::Collider& other) override;
};
