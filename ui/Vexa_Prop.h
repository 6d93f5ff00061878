#pragma once
// A loose physics object by the track (a cone, a tyre stack): asleep from the start, so it
// stays put until something touches it.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/RigidBody.h"

class Vexa_Prop : public eng::Component {
 public:
  eng::Ref<eng::RigidBody> rigid;

  void onStart() override;
};
