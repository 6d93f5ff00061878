#pragma once
// A trigger volume where drifting pays only above a higher speed: while the car is inside,
// the race's minimum scoring speed is this zone's. The car's scorer applies it on entering.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

class Vexa_NoDriftZone : public eng::Component {
 public:
  float speedLimit = 70.0f;  // km/h

  static void describeFields(eng::FieldList<Vexa_NoDriftZone>& f);
};
