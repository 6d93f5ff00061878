#pragma once
// Removes its own object DestroyTime seconds (game time) after the object first runs.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

class DestroyObject : public eng::Component {
 public:
  int DestroyTime = 5;  // seconds

  static void describeFields(eng::FieldList<DestroyObject>& f);

  void onStart() override;
};
