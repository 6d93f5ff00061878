#pragma once
// The "locked" cover of a level button: shown while the button cannot be used, so a closed
// level reads as closed and not merely dim.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

namespace eng {
class Button;
}

class LockBadge : public eng::Component {
 public:
  eng::Ref<eng::Button> button;
  eng::Ref<eng::GameObject> badge;

  static void describeFields(eng::FieldList<LockBadge>& f);

  void onLateUpdate() override;
};
